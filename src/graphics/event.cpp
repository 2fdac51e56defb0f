/*
 * Reads single fields out of an event and renders events as text. Each selector tries the
 * alternatives that carry its field and returns the member of the one held; otherwise it ends in
 * noField, which throws through fail. The showsPrec overloads append to the caller's string.
 */
#include "sarn/graphics/Event.h"

#include "sarn/graphics/Fail.h"

namespace pavo {

namespace {

[[noreturn]] void noField(const char* name) {
    fail(std::string("No match in record selector ") + name);
}

// Merges the lambdas into one callable, so the argument's type picks the branch.
template <class... Fs>
struct Overload : Fs... {
    using Fs::operator()...;
};
template <class... Fs>
Overload(Fs...) -> Overload<Fs...>;

}  // namespace

char32_t char_(const Event& e) {
    if (const Key* k = e.getIf<Key>()) return k->ch;
    noField("char");
}

// A MouseMove, say, passes both tests and fails with "No match in record selector isDown".
bool isDown(const Event& e) {
    if (const Key* k = e.getIf<Key>()) return k->isDown;
    if (const Button* b = e.getIf<Button>()) return b->isDown;
    noField("isDown");
}

bool isLeft(const Event& e) {
    if (const Button* b = e.getIf<Button>()) return b->isLeft;
    noField("isLeft");
}

Point pt(const Event& e) {
    if (const Button* b = e.getIf<Button>()) return b->pt;
    if (const MouseMove* m = e.getIf<MouseMove>()) return m->pt;
    noField("pt");
}

void showsPrec(std::string& out, int d, const Size& s) { showCon(out, d, "Size", s.w, s.h); }

// Refresh and Closed have no fields, so their bare names ignore d.
void showsPrec(std::string& out, int d, const Event& e) {
    e.visit(Overload{
        [&](const Key& k) {
            showRecord(out, d, "Key", field("char", k.ch), field("isDown", k.isDown));
        },
        [&](const Button& b) {
            showRecord(out, d, "Button", field("pt", b.pt), field("isLeft", b.isLeft),
                       field("isDown", b.isDown));
        },
        [&](const MouseMove& m) { showRecord(out, d, "MouseMove", field("pt", m.pt)); },
        [&](const Resize& r) { showCon(out, d, "Resize", r.size); },
        [&](const Refresh&) { out += "Refresh"; },
        [&](const Closed&) { out += "Closed"; },
    });
}

}  // namespace pavo
