#pragma once
// The choices of the "Seed Card" dialog that the seed card report reads.

enum class SeedCardLayout {
    Avery5163,  // 2 by 4 inch labels, two per row, 10 per page
    Avery5161,  // 1 by 4 inch labels, two per row, 20 per page
    BigWide,    // 1 by 8 inch labels, one per row, 9 per page
};

struct SeedCardChoices {
    SeedCardLayout Layout = SeedCardLayout::Avery5163;
    // The national points line.
    bool IncludeUSSA = true;
    // The club on the card.
    bool IncludeClubQuota = false;
};
