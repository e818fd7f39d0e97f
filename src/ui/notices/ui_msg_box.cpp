#include "ui/notices/ui_msg_box.h"

#include <algorithm>

#include "shell/sound_out.h"
#include "shell/text/ctt.h"
#include "shell/text/text_widget.h"
#include "ui/notices/item_icons.h"
#include "ui/notices/menu_links.h"
#include "ui/notices/notice_widgets.h"
#include "ui/notices/ui_error_tip.h"

namespace qv {

using noticew::Child;

UIMsgBox* UIMsgBox::inst = nullptr;
namespace {
// UIMsgBox's alone to write.
bool gCloseOnChkBtn = true;
}  // namespace

const bool& UIMsgBox::OnChkBtnClose = gCloseOnChkBtn;

void UIMsgBox::SetOnChkBtnClose(bool close) {
    gCloseOnChkBtn = close;
}

UIMsgBox::UIMsgBox() {
    inst = this;
}
UIMsgBox::~UIMsgBox() {
    if (inst == this) inst = nullptr;
}

void UIMsgBox::Fields(FieldVisitor& v) {
    v.Field("ChkBox", ChkBox);
    v.Field("ChkBoxTwoBtn", ChkBoxTwoBtn);
    v.Field("buyDiamondChkBox", buyDiamondChkBox);
    v.Field("GetItemsBox", GetItemsBox);
    v.Field("CoinSprite", CoinSprite);
    v.Field("DiamondSprite", DiamondSprite);
}

void UIMsgBox::Awake() {
    Wire();
}

void UIMsgBox::OnEnable() {
    sound::Page();
}

// The handlers that stay for the box's life: the one-button dialog's button,
// the buy-diamonds prompt and the received-items panel.
void UIMsgBox::Wire() {
    if (wired_) return;
    wired_ = true;
    Ref<UIMsgBox> self(this);
    noticew::SetClick(Child(ChkBox.get(), "btn"), [self] {
        if (auto* b = self.get()) b->OnChkBtn();
    });
    noticew::SetClick(Child(buyDiamondChkBox.get(), "buy"), [self] {
        auto* b = self.get();
        if (!b) return;
        b->HidePanel(b->buyDiamondChkBox.get());
        if (auto* m = Seam<MenuLinks>::get()) m->OpenBuyDiamonds();
    });
    noticew::SetClick(Child(buyDiamondChkBox.get(), "cancel"), [self] {
        if (auto* b = self.get()) b->HidePanel(b->buyDiamondChkBox.get());
    });
    auto hideItems = [self] {
        auto* b = self.get();
        if (!b) return;
        b->HidePanel(b->GetItemsBox.get());
    };
    noticew::SetOnPress(GetItemsBox.get(), hideItems);
    // The panel is also its own back button: the back key closes it first.
    noticew::SetClick(GetItemsBox.get(), hideItems);
}

void UIMsgBox::ShowPanel(GameObject* panel) {
    gameObject()->SetActive(true);  // wakes the box (and wires it) the first time
    Wire();
    noticew::SetActive(panel, true);
}

void UIMsgBox::HidePanel(GameObject* panel) {
    // The panels share the root: hiding it hides and resets every one of
    // them, so a later dialog never brings back an earlier one's text or
    // answer under its own.
    noticew::SetActive(panel, false);
    for (GameObject* p :
         {ChkBox.get(), ChkBoxTwoBtn.get(), buyDiamondChkBox.get(), GetItemsBox.get()}) {
        noticew::SetActive(p, false);
        if (p == ChkBoxTwoBtn.get()) {
            noticew::ClearClick(Child(p, "btn"));
            noticew::ClearClick(Child(p, "btn2"));
        }
    }
    ChkBoxCB = nullptr;
    gameObject()->SetActive(false);
}

void UIMsgBox::OnChkBtn() {
    func_t cb = ChkBoxCB;
    if (OnChkBtnClose) {
        ChkBoxCB = nullptr;
        HidePanel(ChkBox.get());
    }
    if (cb) cb();
}

void UIMsgBox::ShowChkBox(const std::string& title, const std::string& content,
                          const std::string& btnStr, func_t onBtnCB) {
    UIMsgBox* b = inst;
    if (!b) return;
    GameObject* box = b->ChkBox.get();
    b->ShowPanel(box);
    textwidget::Set(Child(box, "t"), title);
    textwidget::Set(Child(box, "c"), content);
    textwidget::Set(Child(box, "btn/t"), btnStr);
    b->ChkBoxCB = std::move(onBtnCB);
}

void UIMsgBox::ShowChkBox(const std::string& title, const std::string& content,
                          const std::string& btn1Str, const std::string& btn2Str, func_t onBtn1,
                          func_t onBtn2) {
    UIMsgBox* b = inst;
    if (!b) return;
    GameObject* box = b->ChkBoxTwoBtn.get();
    b->ShowPanel(box);
    textwidget::Set(Child(box, "t"), title);
    textwidget::Set(Child(box, "c"), ReplaceAll(content, "\\n", "\n"));
    textwidget::Set(Child(box, "btn/t"), btn1Str);
    textwidget::Set(Child(box, "btn2/t"), btn2Str);
    GameObject* btn = Child(box, "btn");
    GameObject* btn2 = Child(box, "btn2");
    // Fresh handlers on every show replace those of an unanswered earlier
    // request, so one click answers only the newest one.
    Ref<UIMsgBox> self(b);
    Ref<GameObject> rb(btn), rb2(btn2);
    auto answer = [self, rb, rb2](const func_t& cb) {
        // Clearing the handlers destroys the one running now: take what is
        // needed out of it first.
        auto* m = self.get();
        func_t own = cb;
        GameObject *b1 = rb.get(), *b2 = rb2.get();
        if (!m) return;
        noticew::ClearClick(b1);
        noticew::ClearClick(b2);
        m->HidePanel(m->ChkBoxTwoBtn.get());
        if (own) own();
    };
    noticew::SetClick(btn, [answer, onBtn1] { answer(onBtn1); });
    noticew::SetClick(btn2, [answer, onBtn2] { answer(onBtn2); });
}

void UIMsgBox::ShowBuyDiamondTipBox() {
    UIMsgBox* b = inst;
    if (!b) return;
    b->ShowPanel(b->buyDiamondChkBox.get());
    // Opened by a purchase that fell short: say so above the offer.
    textwidget::Set(Child(b->buyDiamondChkBox.get(), "why"), ctt::no_diamonds());
}

void UIMsgBox::ShowGetItemsBox(const std::vector<ItemBoxC>& items, func_t onBtnCB) {
    UIMsgBox* b = inst;
    if (!b) return;
    GameObject* panel = b->GetItemsBox.get();
    b->ShowPanel(panel);
    // Callers pass no callback, and none is called.
    (void)onBtnCB;
    GameObject* rs = Child(panel, "rs");
    if (!rs) return;
    std::vector<GameObject*> slots = rs->children();
    for (auto* s : slots) s->SetActive(false);
    size_t n = std::min(slots.size(), items.size());
    for (size_t i = 0; i < n; ++i) {
        slots[i]->SetActive(true);
        DrawItemSlot(slots[i], items[i].t, items[i].id, items[i].c);
        NameOnTap(slots[i], items[i].t, items[i].id);
    }
}

std::string UIMsgBox::ItemName(const std::string& t, int id) {
    if (t == "c") return ctt::coins();
    if (t == "d") return ctt::diamonds();
    ItemIcons* icons = Seam<ItemIcons>::get();
    if (!icons) return {};
    if (t == "e") return icons->EquipName(id);
    if (t == "m") return icons->MaterialName(id);
    return {};
}

void UIMsgBox::NameOnTap(GameObject* slot, const std::string& t, int id) {
    const std::string name = ItemName(t, id);
    if (name.empty()) {
        noticew::ClearClick(slot);
        return;
    }
    noticew::SetClick(slot, [name] {
        sound::Button();
        UIErrorTip::onErrTip(name);
    });
}

void UIMsgBox::DrawItemSlot(GameObject* slot, const std::string& t, int id, int c) {
    if (!slot) return;
    GameObject* count = Child(slot, "t");
    if (t == "e") {
        if (auto* icons = Seam<ItemIcons>::get()) icons->DrawEquip(slot, id);
        if (c < 2) {
            noticew::SetActive(count, false);
            return;
        }
    } else if (t == "m") {
        if (auto* icons = Seam<ItemIcons>::get()) icons->DrawMaterial(slot, id);
    } else if (t == "c" || t == "d") {
        UIMsgBox* b = inst;
        if (b) noticew::SetSprite(Child(slot, "item"), t == "c" ? b->CoinSprite : b->DiamondSprite);
    } else {
        return;
    }
    // A reused slot may have had its count hidden by an earlier item.
    noticew::SetActive(count, true);
    textwidget::Set(count, "X" + std::to_string(c));
}

}  // namespace qv
