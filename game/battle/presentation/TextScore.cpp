/*
 * Passes the text to the mesh, if there is one.
 */
#include "game/battle/presentation/TextScore.h"

#include "engine/render/TextMesh.h"

void TextScore::ShowText(const std::string& _text) {
    if (nock::TextMesh* mesh = m_textmesh.get()) mesh->setText(_text);
}
