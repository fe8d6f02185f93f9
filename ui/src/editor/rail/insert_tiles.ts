import { type DraggableTile, DRAGGABLE_TILES } from '../timeline/insert_drag';

/** The Insert rail's tiles in order: label, the hint while unavailable, and the hint once it opens. */
export const INSERT_TILES = [
  { id: 'text', label: 'Text', ready: true, hint: 'Add text at the playhead' },
  { id: 'objects', label: 'Objects', ready: true, hint: 'Add a shape at the playhead' },
  { id: 'clicks', label: 'Clicks', ready: true, hint: 'Add a click at the playhead' },
  { id: 'keys', label: 'Keys', ready: true, hint: 'Add a keys badge at the playhead' },
  { id: 'stickers', label: 'Stickers', ready: false, hint: 'Coming soon: stickers and emoji need social presets turned on for this site' },
  { id: 'gifs', label: 'GIFs', ready: false, hint: "GIFs need the library's Media (sign in, with media overlays on for this site)" },
  { id: 'sound-effects', label: 'Sound effects', ready: false, hint: 'Coming soon: sound effects arrive with audio tracks' },
  { id: 'audio-tracks', label: 'Audio tracks', ready: false, hint: 'Coming soon: music and voiceover tracks' },
  { id: 'ai-voice', label: 'AI voice', ready: false, hint: 'Coming soon: AI narration needs AI voiceover turned on for this site' },
  { id: 'pictures', label: 'Pictures', ready: false, hint: "Pictures need the library's Media (sign in, with media overlays on for this site)" },
  { id: 'video-overlays', label: 'Video overlays', ready: false, hint: "Video overlays need the library's Media (sign in, with media overlays on for this site)" },
] as const;

export type InsertTileId = (typeof INSERT_TILES)[number]['id'];

export const RAIL_FOOTER = 'Click to add at the playhead, or drag onto the video or timeline.';

/** The hints of tiles that the editor gives an opener. */
export const OPENED_HINTS: Partial<Readonly<Record<InsertTileId, string>>> = {
  stickers: 'Stickers and emoji: click one to add it at the playhead',
  'sound-effects': 'Browse sound effects: click one to add it at the playhead, or drag it onto an audio track',
  pictures: 'Add a picture from Media: click to place it at the playhead, or drag onto a track or the video',
  gifs: 'Add a GIF (search GIPHY or upload): click to place it at the playhead, or drag onto a track or the video',
  'video-overlays': 'Add a picture-in-picture clip from Media: click to place it at the playhead, or drag onto a track or the video',
  'ai-voice': 'AI narration from a script or the transcript',
};

/** A tile as the rail shows it: available when ready or given an opener, with the hint of that state. */
export function shown_tile(tile: (typeof INSERT_TILES)[number], opened: ReadonlySet<InsertTileId>): { readonly available: boolean; readonly hint: string; readonly label: string } {
  const available = tile.ready || opened.has(tile.id);
  const hint = !tile.ready && available ? (OPENED_HINTS[tile.id] ?? tile.hint) : tile.hint;
  return { available, hint, label: available ? tile.label : `${tile.label} (coming soon)` };
}

export function is_draggable(id: string): id is DraggableTile {
  return (DRAGGABLE_TILES as readonly string[]).includes(id);
}
