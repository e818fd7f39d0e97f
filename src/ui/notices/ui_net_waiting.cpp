#include "ui/notices/ui_net_waiting.h"

#include "platform/core/log.h"
#include "shell/main.h"
#include "shell/text/ctt.h"
#include "shell/text/text_widget.h"

namespace qv {

UINetWaiting* UINetWaiting::inst = nullptr;

UINetWaiting::UINetWaiting() {
    inst = this;
}
UINetWaiting::~UINetWaiting() {
    if (inst == this) inst = nullptr;
}

void UINetWaiting::ShowText(const std::string& s) {
    textwidget::Set(tip.get(), s);
}

void UINetWaiting::RemoveTimers() {
    if (Main::inst && gameObject()) Main::inst->RmvInvoke(gameObject());
}

void UINetWaiting::OnDisable() {
    RemoveTimers();
}

void UINetWaiting::StepDots() {
    ++points;
    ShowText(desc + std::string(size_t(points), '.'));
    if (points >= kMaxDots) points = 0;
}

Signal<> UINetWaiting::showAsked, UINetWaiting::hideAsked;

void UINetWaiting::Show(float lifeTime, std::optional<std::string> txt, float delayShow) {
    showAsked.Emit();
    UINetWaiting* w = inst;
    if (!w) return;
    w->desc = txt ? std::move(*txt) : ctt::netconnecting();
    w->points = 0;
    w->ShowText(w->desc);
    GameObject* go = w->gameObject();
    Main* m = Main::inst;
    // The last request's timers go (a pending hide must not cut this one
    // short). Their removal takes effect at the next timer pass, so each
    // timer also checks that it still belongs to the current request.
    w->RemoveTimers();
    const unsigned req = ++w->request_;
    bool delayed = delayShow > 0.1f;
    if (!m) {
        if (delayed || lifeTime > 0)
            log::Warn("waiting notice: no Main, so no delay, time limit or dots");
        go->SetActive(true);
        return;
    }
    Ref<UINetWaiting> self(w);
    m->AddInvokeRepeat(
        go,
        [self, req] {
            if (auto* n = self.get(); n && n->request_ == req) n->StepDots();
        },
        kDotsDelay, kDotsInterval);
    if (delayed) {
        // Stays up when it already is; otherwise appears after the delay.
        m->AddInvoke(
            go,
            [self, req] {
                if (auto* n = self.get(); n && n->request_ == req) n->gameObject()->SetActive(true);
            },
            delayShow);
    } else {
        go->SetActive(true);
    }
    if (lifeTime > 0)
        m->AddInvoke(
            go,
            [self, req] {
                if (auto* n = self.get(); n && n->request_ == req) Hide();
            },
            lifeTime);
}

void UINetWaiting::SetText(const std::string& txt) {
    if (!inst) return;
    inst->desc = txt;
    inst->ShowText(txt);
}

void UINetWaiting::Hide() {
    hideAsked.Emit();
    if (!inst) return;
    inst->RemoveTimers();
    inst->gameObject()->SetActive(false);
}

bool UINetWaiting::Visible() {
    return inst && inst->gameObject()->activeInHierarchy();
}

}  // namespace qv
