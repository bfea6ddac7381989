#pragma once
// One place of a group's ranking. Its fields come with the ranking computations.

struct Ranglisteneintrag {
};
