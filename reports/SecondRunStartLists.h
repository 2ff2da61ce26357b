#pragma once
// What the start lists of runs 2 and 3 share with their tests.

// The rows a condensed list of entries in columns of competitors needs: each
// page takes the smaller of its rows per column (firstPageRows on the first
// page, 45 on the others) and the entries left, and holds rows x columns
// entries.
int CondensedRowsNeeded(int entries, int columns, int firstPageRows);
