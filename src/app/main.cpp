/*
 * Parses the command line, prints an error or the help, or picks one backend and hands it by
 * reference to RunGame, whose result becomes the exit code.
 */
#include <iostream>
#include <memory>

#include "app/app.h"
#include "platform/headless/headless_backend.h"
#ifndef QV_HEADLESS_ONLY
#include "platform/sdl/sdl_backend.h"
#endif

int main(int argc, char** argv) {
    qv::AppOptions opt;
    std::string err;
    // A bad option goes to stderr with exit code 2; requested help goes to stdout with 0.
    if (!qv::ParseArgs(argc, argv, opt, err)) {
        std::cerr << "quivra: " << err << "\n" << qv::UsageText();
        return 2;
    }
    if (opt.help) {
        std::cout << qv::UsageText();
        return 0;
    }
    std::unique_ptr<qv::Backend> backend;
#ifdef QV_HEADLESS_ONLY
    // This build has no window backend at all.
    if (!opt.headless) {
        std::cerr << "quivra: this build has no window; run it with --headless\n";
        return 2;
    }
    backend = std::make_unique<qv::HeadlessBackend>();
#else
    if (opt.headless)
        backend = std::make_unique<qv::HeadlessBackend>();
    else
        backend = std::make_unique<qv::SdlBackend>();
#endif
    // main owns the backend, so it outlives the whole run.
    return qv::RunGame(opt, *backend);
}
