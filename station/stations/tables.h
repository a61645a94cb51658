// The station tables: position list, latest, header, heard and beacon-text lists, track memory.
#pragma once

struct StationTables {
};
