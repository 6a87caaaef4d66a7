#pragma once
// Proposed file names made of server texts (names of people, ticket
// numbers): a character that a file name cannot hold would point the save
// dialog at another folder or make the name unusable.

#include <QString>

// Replaces each of \ / : * ? " < > | and every control character with "_";
// everything else, blanks included, stays as it is.
QString nombreArchivoSeguro(const QString &nombre);

// The same after replacing every blank with "_", the form of the proposed
// names of the exported workbooks.
QString nombreArchivoSinBlancos(const QString &nombre);
