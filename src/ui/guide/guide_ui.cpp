/*
 * Connects a mark to the shared overlay: enabling it or calling dshow asks UIGuide to show it, and
 * disabling it hides the overlay only if it is still showing this mark.
 */
#include "ui/guide/guide_ui.h"

#include "shell/text/ui_text_sd.h"
#include "ui/guide/ui_guide.h"

namespace qv {

void GuideUI::Fields(FieldVisitor& v) {
    v.Field("id", id);
    v.Field("step", step);
    v.Field("tip", tip);
    v.Field("tipSid", tipSid);
    v.Field("sizeScale", sizeScale);
    v.Field("ds", ds);
    v.Field("taptype", taptype);
    v.Field("dim", dim);
}

std::string GuideUI::TipText() const {
    // An id without a row falls back to `tip`.
    if (tipSid > 0)
        if (const UITextSD* row = UITextSD::Get(tipSid)) return UITextSD::Display(row->lg);
    return tip;
}

void GuideUI::dshow() {
    UIGuide::Show(*this);
}

void GuideUI::OnEnable() {
    UIGuide::Show(*this);
}

void GuideUI::OnDisable() {
    UIGuide::HideFor(*this);
}

}  // namespace qv
