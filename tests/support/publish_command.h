// publish_command.h: a command of the publisher's tool run as the tests call it, with its exit code and both outputs.
#pragma once
#include <string>
#include <vector>

#include "publish/publish_commands.h"

struct Outcome {
  int code = -1;
  std::string out, err;
};

inline Outcome Command(const std::vector<std::string>& args) {
  Outcome outcome;
  outcome.code = RunPublishCommand(args, &outcome.out, &outcome.err);
  return outcome;
}
