#pragma once

// The editor's virtual key of a key that types a character (IKeyPress::VK). Letters, named by
// their upper case, and digits carry their ASCII code, and the space bar kVK_SPACE, so that
// shortcuts can match them; every other character is known only by its text, because the
// ASCII codes of punctuation are the virtual keys of the editing keys ('.' is kVK_DELETE,
// '(' kVK_DOWN). Back ends that translate keys, and the host's keys, go through this.
int VirtualKeyOfCharacter(char32_t c);
