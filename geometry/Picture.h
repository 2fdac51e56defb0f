// Pictures: coloured regions laid one over another.
//
// A Picture is an immutable tree of shared nodes; a handle is one pointer,
// cheap to copy, and every constructor makes exactly one node. The run loops
// build a fresh picture at every frame, so construction does nothing more.
#pragma once

#include <memory>
#include <string>
#include <utility>

#include "geometry/Region.h"
#include "graphics/Graphic.h"

namespace geo {

class Picture {
public:
    enum class Kind : unsigned char { Region, Over, EmptyPic };

    // The three constructors. Inside this class `Region` names the
    // constructor; the region type is geo::Region.
    static Picture Region(pavo::Color c, geo::Region r);
    // `upper` is drawn over `lower`.
    static Picture Over(Picture upper, Picture lower);
    // The one shared picture that draws nothing.
    static Picture EmptyPic();

    Kind kind() const;

    // The fields; each throws std::logic_error on the wrong kind.
    pavo::Color color() const;             // Region
    const geo::Region& region() const;     // Region
    const Picture& upper() const;          // Over
    const Picture& lower() const;          // Over

    struct Node;

private:
    Picture() = default;  // a null handle, only inside nodes
    explicit Picture(std::shared_ptr<const Node> n) : node_(std::move(n)) {}
    std::shared_ptr<const Node> node_;
};

struct Picture::Node {
    Picture::Kind kind;
    pavo::Color color = pavo::Black;
    geo::Region region = geo::Region::Empty();
    Picture upper;
    Picture lower;
};

// Text form: Region Red (Shape (Ellipse 1.0 1.0)), p `Over` q (level 9),
// EmptyPic.
void showsPrec(std::string& out, int d, const Picture& p);

} // namespace geo
