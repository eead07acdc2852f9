#pragma once

#include <iosfwd>
#include <string>
#include <vector>

// "pel-cli render": a picture of each record or audio file, several at a
// time. args are the arguments after "render"; a progress line goes to err
// when progressOnTerminal (err is a terminal). Returns the exit status.
int RunRender(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
              bool progressOnTerminal = false);
