/*
 * Builds pictures as trees of shared nodes, reads them back and prints them. A factory allocates
 * one node and wraps it in a handle; the field accessors look at the node's kind before handing
 * anything out, so a caller switches on kind() first. Printing queues the operands of an Over as
 * steps, and a dying node passes its children to releaseChildren.
 */
#include "sarn/geometry/Picture.h"

#include <stdexcept>

#include "sarn/graphics/detail/pool.h"
#include "sarn/graphics/detail/show_tree.h"
#include "sarn/graphics/detail/teardown.h"

#include "sarn/graphics/ColorOps.h"
#include "sarn/graphics/Show.h"

namespace geo {

// The node behind a handle; one allocation per picture.
struct Picture::Node {
    Node(Picture::Kind k, pavo::Color c, geo::Region r, Picture u, Picture l)
        : kind(k), color(c), region(std::move(r)), upper(std::move(u)), lower(std::move(l)) {}
    ~Node();
    Picture::Kind kind;
    pavo::Color color;
    geo::Region region;
    Picture upper;
    Picture lower;
};

namespace {

using Node = Picture::Node;

[[noreturn]] void wrongField(const char* what) {
    throw std::logic_error(std::string("geo::Picture: no field ") + what + " in this kind");
}

}  // namespace

Picture::Node::~Node() {
    // Both handles are moved out, so the members' own destructors do not descend the tree; a long
    // chain of Over nodes would otherwise nest one destructor call per level.
    pavo::detail::releaseChildren(std::move(upper.node_), std::move(lower.node_));
}

Picture Picture::Region(pavo::Color c, geo::Region r) {
    return Picture(
        pavo::detail::makePooled<Node>(Kind::Region, c, std::move(r), Picture(), Picture()));
}

Picture Picture::Over(Picture upper, Picture lower) {
    // An Over has no region of its own: a null handle, which costs nothing to
    // make and let go (region() refuses an Over before reading it).
    return Picture(pavo::detail::makePooled<Node>(Kind::Over, pavo::Black, geo::Region(),
                                                  std::move(upper), std::move(lower)));
}

Picture Picture::EmptyPic() {
    // One node is made on the first call, and later calls copy its handle.
    static const Picture empty(std::make_shared<const Node>(
        Kind::EmptyPic, pavo::Black, geo::Region::Empty(), Picture(), Picture()));
    return empty;
}

Picture::Kind Picture::kind() const { return node_->kind; }

pavo::Color Picture::color() const {
    // Over and EmptyPic store Black only to fill the field, so reading their color is refused.
    if (node_->kind != Kind::Region) wrongField("color");
    return node_->color;
}

const geo::Region& Picture::region() const {
    if (node_->kind != Kind::Region) wrongField("region");
    return node_->region;
}

const Picture& Picture::upper() const {
    // The reference points into the node, so it lasts only while some handle keeps that node
    // alive.
    if (node_->kind != Kind::Over) wrongField("upper");
    return node_->upper;
}

const Picture& Picture::lower() const {
    if (node_->kind != Kind::Over) wrongField("lower");
    return node_->lower;
}

void showsPrec(std::string& out, int d, const Picture& picture) {
    using Steps = pavo::detail::ShowSteps<Picture>;
    pavo::detail::showTree(out, d, picture, [&out](const Picture& p, int d, Steps& w) {
        switch (p.kind()) {
        case Picture::Kind::Region: pavo::showCon(out, d, "Region", p.color(), p.region()); return;
        case Picture::Kind::Over:
            pavo::detail::showInfixSteps(out, w, d, 9, " `Over` ", p.upper(), p.lower());
            return;
        case Picture::Kind::EmptyPic: out += "EmptyPic"; return;
        }
    });
}

}  // namespace geo
