/*
 * Runs the compose screen as a cycle between a picking panel and a result panel. Doing rebuilds
 * the cells from the bag and empties the source slots; clicks on cells go through Select or
 * Unselect, which change `selected` and let UpdateUI redraw the cells from it. OnCompose hands the
 * chosen pieces to ComposeRules::Compose and, on success, shows the result panel, whose click
 * leads back to Doing. The slots hold indexes into `all`, so the two have to be renewed together.
 * Hiding the screen destroys its cells and lines and brings the tab bar back.
 */
#include "progression/compose/ui_compose.h"

#include <map>

#include "persist/bag/baggage_pd.h"
#include "persist/equip/compose_sd.h"
#include "persist/equip/db_equip.h"
#include "persist/equip/equip_sd.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "progression/bag/ui_item_bag.h"
#include "progression/bag/widgets.h"
#include "progression/compose/compose_rules.h"
#include "progression/menu/main_view.h"
#include "services/analytics/data_report.h"
#include "shell/main.h"
#include "shell/small_components.h"
#include "shell/tables/number_text.h"
#include "shell/text/ctt.h"

namespace qv {

UICompose* UICompose::inst = nullptr;

namespace {
constexpr int kPerRow = 5;

void PlaceCell(GameObject* g, int row, int col, Vec2 step) {
    // Column 2 is the centre of the five: with a step of 180 the columns sit at -360, -180, 0, 180
    // and 360, and rows go downwards.
    if (auto* rt = g ? g->GetComponent<RectTransform>() : nullptr)
        rt->anchoredPosition = Vec2(step.x * (float(col) - 2.f), -step.y * float(row));
}
void Icon(GameObject* img, int sid) {
    // An id of 0 or less stands for an empty slot, whose image is faded to 0.15 alpha instead of
    // being hidden.
    wid::Sprite(img, "", sid > 0 ? wid::Icon(EquipSD::safeget(sid, "icon")) : std::string());
    if (GameObject* g = img) {
        if (auto* i = g->GetComponent<Image>()) i->color.a = sid > 0 ? 1.f : 0.15f;
    }
}
}  // namespace

UICompose::UICompose() {
    inst = this;
}
UICompose::~UICompose() {
    // A newer screen may already have taken inst, so only the current one clears it.
    if (inst == this) inst = nullptr;
}

void UICompose::Fields(FieldVisitor& v) {
    v.Field("doing", doing);
    v.Field("btnReturn", btnReturn);
    v.Field("btnCompose", btnCompose);
    v.Field("targetItem", targetItem);
    v.Field("itemClass", itemClass);
    v.Field("grid", grid);
    v.Field("cmpt", cmpt);
    v.Field("cmpt_t2_name", cmpt_t2_name);
    v.Field("cmpt_f", cmpt_f);
    v.Field("cmpt_t", cmpt_t);
    v.Field("cmpt_t2", cmpt_t2);
    v.Field("descClass1", descClass1);
    v.Field("descClass2", descClass2);
    v.Field("lines", lines);
    v.Field("srcItem", srcItem);
    v.Field("cellStep", cellStep);
}

void UICompose::Awake() {
    // Doing calls Awake as well, so the flag keeps the wiring to one run whichever call comes
    // first.
    if (wired_) return;
    wired_ = true;
    wid::Show(itemClass.get(), "", false);
    wid::Show(descClass1.get(), "", false);
    wid::Show(descClass2.get(), "", false);
    wid::OnClick(
        btnReturn.get(), "", [this] { OnReturn(); }, wid::Sound::page);
    wid::OnClick(btnCompose.get(), "", [this] { OnCompose(); });
    wid::OnClick(
        cmpt.get(), "",
        [this] {
            RemoveLines();
            Doing();
        },
        wid::Sound::page);
}

bool UICompose::HasComposeEnable() {
    return ComposeRules::HasComposeEnable();
}

void UICompose::Show(GameObject* src) {
    if (!inst && !MakeScreen(kTemplate, nullptr, "compose screen", [] { return inst != nullptr; }))
        return;
    if (inst->gameObject()->activeSelf()) return;
    inst->fromSrc = src;
    inst->gameObject()->SetActive(true);
    inst->Doing();
}

void UICompose::OnEnable() {
    MainView::ShowTabBar(false);
}

void UICompose::OnDisable() {
    MainView::ShowTabBar(true);
    DestroyCells();
    RemoveLines();
}

void UICompose::DestroyCells() {
    if (!Engine::Exists()) return;
    for (auto& c : all)
        if (GameObject* g = c.im.get()) Engine::Get().DestroyImmediate(g);
    for (auto& e : empty)
        if (GameObject* g = e.get()) Engine::Get().DestroyImmediate(g);
    all.clear();
    empty.clear();
}

void UICompose::Doing() {
    Awake();
    DestroyCells();
    wid::Show(doing.get(), "", true);
    wid::Show(cmpt.get(), "", false);
    // One entry per source slot, -1 while it is free. UpdateUI indexes this list by srcItem, so
    // the sizes have to match.
    selected.assign(srcItem.size(), -1);
    GameObject* tpl = itemClass.get();
    GameObject* parent = grid.get();
    if (!tpl || !parent || !Role::bag) return;
    int row = 0, col = 0, rowType = -1;
    for (const auto& p : Role::bag->bagEquipSlots.native()) {
        if (!p) continue;
        const ComposeSD* rule = ComposeRules::RuleOf(*p);
        if (!rule) continue;
        // A change of type in a part-filled row pads that row with blank cells first. With seven
        // pieces of one type, the last two take columns 0 and 1 of the second row, columns 2 to 4
        // become blanks, and the next type starts the third row. A full row needs no padding,
        // since col is already back at 0. The bag order is kept, so a type met again later gets
        // another row.
        if (col > 0 && p->etype != rowType) {
            for (; col < kPerRow; ++col) {
                GameObject* f = Engine::Get().Instantiate(tpl, parent);
                f->SetActive(true);
                wid::Show(f, "item", false);
                wid::Show(f, "check", false);
                wid::Show(f, "lock", false);
                PlaceCell(f, row, col, cellStep);
                empty.emplace_back(f);
            }
            col = 0;
            ++row;
        }
        if (col == 0) rowType = p->etype;
        GameObject* cell = Engine::Get().Instantiate(tpl, parent);
        cell->SetActive(true);
        if (UIItemBag* bag = UIItemBag::inst) bag->DrawItemIcon(cell, p->sdId, false);
        wid::Sprite(cell, "item", wid::Icon(p->getIcon()));
        PlaceCell(cell, row, col, cellStep);
        // The entry shares ownership of the piece, which therefore outlives its removal from the
        // bag while the cell is listed.
        all.push_back({Ref<GameObject>(cell), rule, p});
        if (++col == kPerRow) {
            col = 0;
            ++row;
        }
    }
    UpdateUI();
}

const ComposeSD* UICompose::SelectedRule() const {
    // Select admits one rule at a time, so any filled slot gives the same answer; null means that
    // none is filled.
    for (auto it = selected.rbegin(); it != selected.rend(); ++it)
        if (*it >= 0) return all[size_t(*it)].sd;
    return nullptr;
}

void UICompose::UpdateUI() {
    const ComposeSD* E = SelectedRule();
    bool F = false;
    // F tells whether a slot is still free. With three slots and two filled, unselected pieces of
    // rule E can be clicked and other rules are locked; once the third is filled, every unselected
    // cell is locked.
    for (int s : selected) F = F || s < 0;
    std::map<std::pair<int32_t, int32_t>, int> counts;
    for (const auto& c : all) ++counts[{c.db->sdId, c.db->quality}];
    for (size_t i = 0; i < all.size(); ++i) {
        GameObject* cell = all[i].im.get();
        int inSlot = -1;
        for (size_t s = 0; s < selected.size(); ++s)
            if (selected[s] == int(i)) inSlot = int(s);
        if (inSlot >= 0) {
            wid::Show(cell, "lock", false);
            wid::Show(cell, "check", true);
            wid::OnClick(cell, "check", [this, inSlot] { Unselect(inSlot); });
            // A selected cell is released through its check mark, so the cell's own click is
            // removed; otherwise the handler from its unselected state would stay on it.
            wid::ClearClick(cell, "");
        } else if (!E || (all[i].sd == E && F)) {
            wid::Show(cell, "check", false);
            wid::Show(cell, "lock", false);
            wid::OnClick(cell, "", [this, i] { Select(int(i)); });
        } else {
            wid::Show(cell, "lock", true);
            wid::Show(cell, "check", false);
            wid::ClearClick(cell, "");
        }
        const auto& d = all[i].db;
        wid::Show(cell, "item/three", counts[{d->sdId, d->quality}] > 2);
    }
    for (size_t s = 0; s < srcItem.size(); ++s)
        Icon(srcItem[s].get(), selected[s] >= 0 ? all[size_t(selected[s])].sd->eid : -1);
    Icon(targetItem.get(), E ? E->eidt : -1);
}

void UICompose::Select(int index) {
    if (index < 0 || size_t(index) >= all.size()) return;
    const ComposeSD* E = SelectedRule();
    // UpdateUI already takes the click away from locked cells; this test holds the one-rule
    // condition for direct calls too.
    if (E && all[size_t(index)].sd != E) return;
    for (int& s : selected)
        if (s < 0) {
            s = index;
            UpdateUI();
            return;
        }
}

void UICompose::Unselect(int slot) {
    if (slot < 0 || size_t(slot) >= selected.size()) return;
    selected[size_t(slot)] = -1;
    UpdateUI();
}

void UICompose::OnCompose() {
    RemoveLines();
    std::vector<std::shared_ptr<dbEquip>> sources;
    for (int s : selected) {
        if (s < 0) {
            Role::ErrorTip(ctt::cstr(12));
            return;
        }
        sources.push_back(all[size_t(s)].db);
    }
    const ComposeSD* R = all[size_t(selected[0])].sd;
    const int32_t eid = R->eid, eidt = R->eidt;
    if (!ComposeRules::Compose(sources)) {
        log::Error("compose of " + std::to_string(eid) + " failed");
        return;
    }
    wid::Text(cmpt_t2_name.get(), "", EquipSD::safeget(eidt, "name"));
    if (UIItemBag* bag = UIItemBag::inst) bag->SetTxtColorByQuality(cmpt_t2_name.get(), eidt);
    Icon(cmpt_f.get(), eid);
    Icon(cmpt_t.get(), eidt);
    Icon(cmpt_t2.get(), eidt);
    wid::Show(cmpt.get(), "", true);
    wid::Show(doing.get(), "", false);
    shownRule_ = *R;
    DrawComposeAttriAdd();
    DataReport::RpEquipCompose(eid, eidt);
}

void UICompose::DrawComposeAttriAdd() {
    GameObject* parent = lines.get();
    if (!parent || !Main::inst) return;
    const ComposeSD& r = shownRule_;
    int k = 0;
    for (int n = 1; n <= 4; ++n) {
        auto [t, c] = r.Line(n);
        if (!t || t->size() < 2) continue;
        // "10>14" gives a = 10, b = 14 and a counting line; text without '>' is shown whole
        // through the other template. A side that does not parse counts as 0.
        const bool counts = c->find('>') != std::string::npos;
        int a = 0, b = 0;
        if (counts) {
            const size_t gt = c->find('>');
            if (c->find('>', gt + 1) != std::string::npos) {
                log::Error("compose line \"" + *c + "\" is not \"a>b\"");
                continue;
            }
            a = Util::ParseInt32(c->substr(0, gt)).value_or(0);
            b = Util::ParseInt32(c->substr(gt + 1)).value_or(0);
        }
        GameObject* tpl = counts ? descClass1.get() : descClass2.get();
        if (!tpl) continue;
        GameObject* line = Engine::Get().Instantiate(tpl, parent);
        line->SetActive(false);
        if (auto* rt = line->GetComponent<RectTransform>())
            rt->anchoredPosition = Vec2(0, -90.f * float(k));
        wid::Text(line, "item/t", *t);
        if (counts) {
            wid::Text(line, "item/c/l", std::to_string(a));
            wid::Text(line, "item/c/r", std::to_string(a));
        } else {
            wid::Text(line, "item/c", *c);
        }
        Ref<GameObject> lr(line);
        // Each line appears 0.2 after the previous one: at 0, 0.2, 0.4 and 0.6 for four lines.
        const float showAt = 0.2f * float(k);
        // The timers belong to the line: they end when it is destroyed.
        Main::inst->AddInvoke(
            line, [lr] { wid::Show(lr.get(), "", true); }, showAt);
        if (counts && a != b) {
            // Both callbacks share the counter through this pointer. From 10 to 14 the step is 1
            // and four ticks show 11, 12, 13 and 14; a falling value steps by -1.
            auto v = std::make_shared<int>(a);
            const int step = b > a ? 1 : -1;
            Main::inst->AddInvoke(
                line,
                [lr, v, b, step] {
                    GameObject* g = lr.get();
                    if (!g || !Main::inst) return;
                    Main::inst->AddInvokeRepeat(
                        g,
                        [lr, v, b, step] {
                            if (*v == b) return;
                            *v += step;
                            wid::Text(lr.get(), "item/c/r", std::to_string(*v));
                            // Tag 1 is the one this repeat was added with, so it ends itself on
                            // reaching b.
                            if (*v == b && lr && Main::inst) Main::inst->RmvInvoke(lr.get(), 1);
                        },
                        0.03f, 0.03f, 1);
                },
                showAt + 0.1f);
        }
        // Only drawn lines advance k, so a skipped one leaves no gap in position or time.
        ++k;
    }
}

void UICompose::RemoveLines() {
    GameObject* parent = lines.get();
    if (!parent || !Engine::Exists()) return;
    // The children are gathered first so that none is destroyed while the list is being walked.
    // The two templates are spared because later lines are cloned from them.
    std::vector<GameObject*> doomed;
    for (GameObject* g : parent->children())
        if (g != descClass1.get() && g != descClass2.get()) doomed.push_back(g);
    for (GameObject* g : doomed) Engine::Get().DestroyImmediate(g);
}

void UICompose::OnReturn() {
    gameObject()->SetActive(false);
    if (GameObject* src = fromSrc.get()) src->SetActive(true);
}

}  // namespace qv
