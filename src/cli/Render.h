#pragma once

#include <iosfwd>
#include <string>
#include <vector>

// "pel-cli render": a picture of each record, several records at a time.
// args are the arguments after "render"; returns the exit status.
int RunRender(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
