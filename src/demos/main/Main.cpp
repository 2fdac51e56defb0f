// sarn: the paddle-ball scene in the window "SARN Test". Takes no arguments
// and reads no files or environment; the space bar or closing the window
// ends it with success status, and a failure ends it with the failure's
// message on standard error and status 1.
#include "sarn/demos/SarnEx.h"
#include "sarn/graphics/Fail.h"

namespace {

int sarnMain() {
    // The scene is one program-wide value, made here on first use.
    static const sarnex::Behavior<geo::Picture> scene = sarnex::paddleball(1.0f);
    sarnex::test(scene);
    return 0;
}

}  // namespace

int main() { return pavo::runMain(sarnMain); }
