#pragma once

// The strongest spectral line of a column of levels in dB, from line 0 (the
// mean, all there is of a constant signal) up; the lowest line of equals.
inline int StrongestLine(const double* column, int lines)
{
    int peak = 0;
    for (int j = 1; j < lines; ++j)
        if (column[j] > column[peak])
            peak = j;
    return peak;
}
