#pragma once
// Race-list records of the two timing screens. Their fields come with the bracket engine.

struct HeatEintrag {
};

struct TeamRennen {
};
