#include <iostream>
#include <memory>

#include "app/app.h"
#include "platform/headless/headless_backend.h"
#include "platform/sdl/sdl_backend.h"

int main(int argc, char** argv) {
    qv::AppOptions opt;
    std::string err;
    if (!qv::ParseArgs(argc, argv, opt, err)) {
        std::cerr << "quivra: " << err << "\n" << qv::UsageText();
        return 2;
    }
    if (opt.help) {
        std::cout << qv::UsageText();
        return 0;
    }
    std::unique_ptr<qv::Backend> backend;
    if (opt.headless)
        backend = std::make_unique<qv::HeadlessBackend>();
    else
        backend = std::make_unique<qv::SdlBackend>();
    return qv::RunGame(opt, *backend);
}
