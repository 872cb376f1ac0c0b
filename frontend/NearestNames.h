// The names nearest a mistyped one, for the "did you mean" of unknown parameters and options.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace frontend {

// Case-insensitive Levenshtein distance.
std::size_t editDistance(const std::string& a, const std::string& b);

// Up to three of `candidates` nearest `name`, nearest first and ties in the candidates' order;
// none farther than max(3, half the length of `name`) or more than one edit farther than the
// nearest.
std::vector<std::string> nearestNames(const std::string& name,
                                      const std::vector<std::string>& candidates);

// "did you mean 'a', 'b' or 'c'?", or "" when there are no names.
std::string didYouMean(const std::vector<std::string>& names);

}  // namespace frontend
