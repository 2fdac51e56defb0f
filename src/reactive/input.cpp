/*
 * Moves a list of actions and one of times into separate streams, lengths uncompared here.
 */
#include "sarn/reactive/Input.h"

namespace sarn {

InputStreams InputStreams::fromLists(std::vector<Action> actions, std::vector<Time> times) {
    return InputStreams(Stream<Action>::fromList(std::move(actions)),
                        Stream<Time>::fromList(std::move(times)));
}

}  // namespace sarn
