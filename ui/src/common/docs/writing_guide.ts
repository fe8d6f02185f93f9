// What agents are told about writing articles: the exact JSON their topics take, and the style of
// a software documentation site.

export const ARTICLE_FORMAT = `Write the topics as JSON: {"topics": [Topic, ...]}.
Topic: {"type": "task" | "concept" | "reference" | "release_note", "title", "shortDescription" (one or two sentences), "blocks": [Block, ...]}.
Block, by "kind":
- {"kind": "step", "text", "note"?, "result"?, "momentId"?}: a numbered instruction; momentId attaches that moment's screenshot, UI label and video time. "screenshot": false leaves the screenshot out; "imageId" keeps an image the article already has.
- {"kind": "paragraph", "text", "role"? ("context" or "result"), "momentId"?}
- {"kind": "list", "ordered"?, "role"? ("prerequisites", "result" or "generic"), "items": [{"text", "momentId"?}]}
- {"kind": "heading", "level" (2 or 3), "text"}
- {"kind": "admonition", "tone" ("note", "tip", "important", "warning" or "caution"), "title"?, "text"}
- {"kind": "table", "caption"?, "columns": [string], "rows": [{"cells": [string], "momentId"?}]}
- {"kind": "figure", "momentId", "caption"?}
Text uses **bold** for exact UI labels (copied exactly from the moments), *italic*, backticks for values the reader types, and Markdown links to https addresses.`;

export const ARTICLE_STYLE = `Write for a software documentation site.
- Task: imperative, one action per step (for example: "Click **Invite member**."); prerequisites as a list with role "prerequisites"; the outcome as a paragraph with role "result"; every action moment that matters, in order, each with its momentId.
- Concept: what the feature is and why someone would use it, from the narration; no steps.
- Reference: a table of the fields, options and settings seen, with the columns "Field or option" and "Description", each row with the momentId of the moment where it is seen.
- Release note: a one-sentence summary and a short bulleted list of what is new.
- UI labels exactly as given; never invent labels, menu paths or settings that are not in the context.
- No personal data from the narration (names of customers, e-mail addresses, keys).`;
