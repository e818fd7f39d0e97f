/*
 * Builds a scene's root objects from its data and swaps them in for the previous scene. LoadNow
 * does this within one call; LoadAsync queues a job that Step advances by up to perFrame_ roots a
 * call. Both start with Begin, which finds the data and hands out an id, and end in Finish, which
 * removes the old roots before activating the new ones.
 */
#include "platform/core/scene_manager.h"

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/resources.h"
#include "platform/core/template_builder.h"

namespace qv {

struct SceneManager::Job {
    std::shared_ptr<SceneLoad> op;
    std::shared_ptr<const TemplateRes> res;
    int id = 0;
    size_t next = 0;
    // roots[i] was built by builders[i]; Finish relies on the two lists staying in step, so an
    // object that fails to build enters neither.
    std::vector<GameObject*> roots;
    std::vector<std::unique_ptr<TemplateBuilder>> builders;
};

SceneManager::SceneManager(Engine& e) : engine_(e) {}
SceneManager::~SceneManager() = default;

bool SceneManager::Begin(Job& j) {
    j.res = Resources::Get().Scene("Scenes/" + j.op->name);
    if (!j.res) {
        log::Error("scene " + j.op->name + " not found");
        return false;
    }
    auto it = j.res->data.find("objects");
    if (it == j.res->data.end() || !it->is_array()) {
        log::Error("scene " + j.op->name + " has no \"objects\" list");
        return false;
    }
    j.id = nextId_++;
    return true;
}

void SceneManager::Finish(Job& j) {
    // The previous scene goes; kept objects stay.
    for (auto* r : engine_.Roots())
        if (r->scene_ != -1 && r->scene_ != j.id) engine_.DestroyImmediate(r);
    engine_.activeScene_ = j.id;
    active_ = j.op->name;
    // All roots are resolved before the first one is activated, and each Resolve call gets the
    // full list of roots.
    for (size_t i = 0; i < j.roots.size(); ++i) j.builders[i]->Resolve(j.roots[i], j.roots);
    for (size_t i = 0; i < j.roots.size(); ++i)
        if (Ref<GameObject>(j.roots[i])) j.builders[i]->Activate(j.roots[i]);
    j.op->progress = 1;
    j.op->isDone = true;
}

std::shared_ptr<SceneLoad> SceneManager::LoadAsync(const std::string& name) {
    auto job = std::make_unique<Job>();
    job->op = std::make_shared<SceneLoad>();
    job->op->name = name;
    // A load that cannot start is reported as done as well as failed, so waiting on isDone ends;
    // progress stays 0.
    if (!Begin(*job)) {
        job->op->failed = true;
        job->op->isDone = true;
        return job->op;
    }
    auto op = job->op;
    jobs_.push_back(std::move(job));
    return op;
}

bool SceneManager::LoadNow(const std::string& name) {
    Job j;
    j.op = std::make_shared<SceneLoad>();
    j.op->name = name;
    if (!Begin(j)) return false;
    const Json& objs = j.res->data["objects"];
    for (auto& oj : objs) {
        auto b = std::make_unique<TemplateBuilder>(engine_);
        GameObject* g = b->Build(oj, nullptr, "scene " + name, 0);
        if (!g) continue;
        g->scene_ = j.id;
        j.roots.push_back(g);
        j.builders.push_back(std::move(b));
    }
    Finish(j);
    return true;
}

void SceneManager::Step() {
    if (jobs_.empty()) return;
    // One load at a time, in order of request.
    Job& j = *jobs_.front();
    const Json& objs = j.res->data["objects"];
    for (int k = 0; k < perFrame_ && j.next < objs.size(); ++k, ++j.next) {
        auto b = std::make_unique<TemplateBuilder>(engine_);
        GameObject* g = b->Build(objs[j.next], nullptr, "scene " + j.op->name, 0);
        if (!g) continue;
        // Staged objects stay asleep until the scene activates.
        g->scene_ = j.id;
        std::vector<GameObject*> stack{g};
        while (!stack.empty()) {
            GameObject* x = stack.back();
            stack.pop_back();
            x->scene_ = j.id;
            for (auto* c : x->children_) stack.push_back(c);
        }
        j.roots.push_back(g);
        j.builders.push_back(std::move(b));
    }
    // Building fills the first 0.9: with 10 objects at 4 a call, progress reads 0.36, then 0.72,
    // and the third call reaches 0.9 before Finish sets 1.
    j.op->progress = objs.empty() ? 0.9f : 0.9f * float(j.next) / float(objs.size());
    if (j.next >= objs.size()) {
        Finish(j);
        // Erasing frees the job that j refers to, so this comes after Finish.
        jobs_.erase(jobs_.begin());
    }
}

}  // namespace qv
