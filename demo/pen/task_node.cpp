/*
 * Counts each node's holders and keeps its child list. addChild makes the child wait on one more
 * holder, and run releases every child, so a child runs only after all the parents that hold it
 * have run. A started node skips both the counting and the running.
 */
#include "demo/pen/task_node.h"

#include "engine/core/exception.h"

#include <algorithm>

void TaskNode::reset() {
    pending_ = 0;
    id_ = -1;
    childCount_ = 0;
    ran_ = false;
    onReset();
}

void TaskNode::run() {
    if (started_) return;
    ran_ = true;
    for (int i = 0; i < childCount_; ++i) children_[static_cast<std::size_t>(i)]->release();
}

bool TaskNode::isFinished() const {
    return ran_ || std::any_of(children_.begin(), children_.begin() + childCount_,
                               [](const TaskNode* c) { return c->isFinished(); });
}

void TaskNode::addChild(TaskNode* child) {
    if (childCount_ == children_.size()) ZENTAC_THROW("A pen node holds at most two children");
    child->addPending();
    children_[childCount_++] = child;
}

void TaskNode::addPending() {
    if (!started_) ++pending_;
}

void TaskNode::release() {
    if (started_) return;
    if (--pending_ == 0) run();
}
