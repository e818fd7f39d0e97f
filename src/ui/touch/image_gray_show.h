#pragma once
// ImageGrayShow: when first active, its image's opacity drops to 0 and
// rises to full over `duration` seconds of real time.
// Lifetime: a component of its image. Threading: main thread only.
#include "platform/core/field_visitor.h"

namespace qv {

class ImageGrayShow : public Component {
  public:
    QV_COMPONENT(ImageGrayShow)
    float duration = 1;
    void Fields(FieldVisitor& v) override { v.Field("duration", duration); }
    void Start() override;
    void Update() override;

  private:
    float t_ = 0;
    bool running_ = false;
};

}  // namespace qv
