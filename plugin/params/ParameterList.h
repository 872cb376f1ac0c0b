// The effect's parameter list.
#pragma once

namespace dotscreen::params {

// Constructs and adds all 122 descriptors in host order and finalises the registry. Called
// once, on the first call into the plug-in, with an empty registry whose counter is 1.
void buildParameterList();

// Builds effector group n (1, 2 or 3): its start, its 28 parameters, filling effectors[n-1],
// and its end. Part of buildParameterList.
void addEffectorGroup(int n);

}  // namespace dotscreen::params
