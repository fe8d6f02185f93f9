import { code_point_count } from '../state/edit_values';

// Pictographs, emoji components (skin tones, keycaps, tags, regional indicators), variation
// selectors, zero-width joiners and spaces.
const EMOJI_ONLY = /^[\p{Extended_Pictographic}\p{Emoji_Component}\uFE0E\uFE0F\u200D ]+$/u;
export const MAX_EMOJI_STICKER_CHARS = 8;

/** Emoji offered for sticker sets. */
export const STICKER_EMOJI = [
  '🔥', '😂', '😍', '🤯', '😎', '🥳', '👏', '🙌', '👍', '👀', '💯', '✅',
  '❌', '⚡', '✨', '🎉', '🚀', '💡', '❤️', '⭐', '📌', '👉', '👆', '🤔',
] as const;

/** Whether a text can be drawn as an emoji sticker: at most 8 code points of emoji once trimmed. */
export function is_emoji_sticker(text: unknown): text is string {
  if (typeof text !== 'string') return false;
  const trimmed = text.trim();
  return trimmed.length > 0 && code_point_count(trimmed) <= MAX_EMOJI_STICKER_CHARS && EMOJI_ONLY.test(trimmed);
}
