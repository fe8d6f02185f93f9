// The arguments of each single-edit tool as agents are shown them: JSON type, bounds, choices,
// default and one sentence on meaning and unit.
import { MEDIA_PLACEMENTS } from '../../edit_model/overlays/media_placement';
import { MOTION_IDS } from '../../edit_model/overlays/motions';
import { STICKER_IDS, TEXT_FONTS, TEXT_PRESETS, TITLE_LAYOUTS, TITLE_LOOKS, TITLE_THEME_IDS } from '../../edit_model/state/edit_state_types';
import { colour, frame_fraction, item_id, source_time } from '../catalogue/argument_pieces';
import type { JsonSchema } from '../catalogue/tool_record';
import { ITEM_KINDS } from './track_placement';

type Properties = Readonly<Record<string, JsonSchema>>;

function number(description: string, bounds: { min?: number; max?: number; default?: number } = {}): JsonSchema {
  return {
    type: 'number',
    ...(bounds.min !== undefined ? { minimum: bounds.min } : {}),
    ...(bounds.max !== undefined ? { maximum: bounds.max } : {}),
    ...(bounds.default !== undefined ? { default: bounds.default } : {}),
    description,
  };
}

function integer(description: string, bounds: { min?: number; max?: number; default?: number } = {}): JsonSchema {
  return { ...number(description, bounds), type: 'integer' };
}

const text = (description: string, maxLength = 500): JsonSchema => ({ type: 'string', maxLength, description });
const flag = (description: string): JsonSchema => ({ type: 'boolean', description });
const choice = (values: readonly string[], description: string, fallback?: string): JsonSchema => ({
  type: 'string',
  enum: values,
  ...(fallback !== undefined ? { default: fallback } : {}),
  description,
});

const start = source_time('Where it starts.');
const end = source_time('Where it ends.');
const range: Properties = { startMs: start, endMs: end };
const track_id: JsonSchema = { type: 'string', maxLength: 80, pattern: '^[A-Za-z0-9_-]+$', description: 'Overlay track id from timeline_list_tracks. Omit for the topmost unlocked track with room.' };
const transparent_colour = (what: string): JsonSchema => ({ type: 'string', description: `${what} Hex color such as #ffffff, or transparent.` });

const animation = (which: string, types: readonly string[]): JsonSchema => ({
  type: 'object',
  properties: {
    type: choice(types, 'The animation; none removes it.'),
    direction: choice(['up', 'down', 'left', 'right'], 'For slide: where it moves towards.', 'up'),
    durationMs: number('How long it takes, in ms.', { min: 100, max: 5000, default: 500 }),
  },
  required: ['type'],
  description: `The ${which} animation, such as {"type":"fade","durationMs":500}. Omit to keep the current one.`,
});
const TEXT_ANIMATIONS = ['none', 'fade', 'slide', 'pop', 'typewriter'];
const MEDIA_ANIMATIONS = ['none', 'fade', 'slide', 'pop'];

const text_style: Properties = {
  preset: choice(TEXT_PRESETS, 'A text style to start from: title (72 px), subtitle (44), caption (34 on a dark band) or label (24 on yellow).'),
  font: choice(TEXT_FONTS, 'Typeface. Setting it makes the style a custom one.'),
  weight: number('Font weight, 300 to 900.', { min: 300, max: 900 }),
  outlineColor: transparent_colour('Outline colour; transparent removes the outline.'),
  outlineWidth: number('Outline width in px; 2 when only a colour is given.', { min: 0, max: 12 }),
  shadow: flag('Whether the text has a drop shadow.'),
  fontSize: number('Font size in px of a 1080p frame.', { min: 10, max: 160, default: 42 }),
  color: colour('Text colour.'),
  background: transparent_colour('Background band colour.'),
  animationIn: animation('entrance', TEXT_ANIMATIONS),
  animationOut: animation('exit', TEXT_ANIMATIONS),
};

const media_fields: Properties = {
  x: frame_fraction('Centre across.'),
  y: frame_fraction('Centre down.'),
  width: number('Width as a fraction of the frame.', { min: 0.01, max: 1 }),
  height: number('Height as a fraction of the frame.', { min: 0.01, max: 1 }),
  rotation: number('Rotation in degrees.', { min: -360, max: 360, default: 0 }),
  opacity: number('Opacity from 0 (invisible) to 1.', { min: 0, max: 1, default: 1 }),
  cornerRadius: number('Rounded corners as a fraction of the shorter side; 0 removes them.', { min: 0, max: 0.5 }),
  crop: { type: 'object', description: 'Edges cut off, fractions 0 to 0.45 of the media, such as {"top":0.1,"right":0,"bottom":0.1,"left":0}; all zero removes it.' },
  borderWidth: number('Border width in px; a width with no colour draws white.', { min: 0, max: 40 }),
  borderColor: transparent_colour('Border colour.'),
  shadow: { type: ['boolean', 'object'], description: 'true for the default shadow, false for none, or {"blur":24,"offsetY":8,"color":"#00000080"}.' },
  animationIn: animation('entrance', MEDIA_ANIMATIONS),
  animationOut: animation('exit', MEDIA_ANIMATIONS),
  trimStartMs: number('GIFs and clips: where in the file it starts, in ms; 0 removes it.', { min: 0 }),
  trimEndMs: number('GIFs and clips: where in the file it ends, in ms.', { min: 1 }),
  loop: flag('GIFs and clips: play again from the start until the item ends.'),
  speed: number('GIFs and clips: playback speed.', { min: 0.25, max: 4, default: 1 }),
  muted: flag('Video clips: silence the clip.'),
  trackId: track_id,
};

const clip_fields: Properties = {
  trimStartMs: number('Where in the file the clip starts, in ms.', { min: 0, max: 14_400_000 }),
  trimEndMs: number('Where in the file the clip ends, in ms.', { min: 0, max: 14_400_000 }),
  loop: flag('Play the file again from its start until the clip ends.'),
  volume: number('Clip volume, 1 as recorded.', { min: 0, max: 2, default: 1 }),
  fadeInMs: number('Fade-in length in ms.', { min: 0, max: 10000, default: 0 }),
  fadeOutMs: number('Fade-out length in ms.', { min: 0, max: 10000, default: 0 }),
  role: choice(['music', 'sound_effect', 'voiceover', 'other'], 'What the clip is; ducking lowers music under speech.'),
  name: text('A name shown on the timeline.', 120),
};

const word_index = (which: string) => integer(`Index of the ${which} word, from get_transcript.`, { min: 0 });

/** Each single-edit tool's own arguments and the ones it requires besides videoId. */
export const EDIT_TOOL_ARGUMENTS: Readonly<Record<string, { readonly properties: Properties; readonly required: readonly string[] }>> = {
  cut_range: { properties: { id: item_id('cut'), ...range }, required: ['startMs', 'endMs'] },
  remove_cut: { properties: { id: { type: 'string', description: 'A cut id from get_video, to remove that cut.' }, startMs: source_time('Start of the range to restore.'), endMs: source_time('End of the range to restore.') }, required: [] },
  set_trim: { properties: { startMs: source_time('The in point; omit to keep it.'), endMs: source_time('The out point; omit to keep it.') }, required: [] },
  delete_transcript_words: { properties: { fromIndex: word_index('first'), toIndex: word_index('last (defaults to fromIndex)') }, required: ['fromIndex'] },
  delete_transcript_phrase: {
    properties: {
      phrase: text('The words to find; case and punctuation are ignored.'),
      occurrence: integer('Which match to cut, counting from 1.', { min: 1 }),
      all: flag('Cut every match.'),
    },
    required: ['phrase'],
  },
  restore_transcript_words: { properties: { fromIndex: word_index('first'), toIndex: word_index('last (defaults to fromIndex)') }, required: ['fromIndex'] },
  remove_filler_words: { properties: {}, required: [] },
  shorten_pauses: {
    properties: {
      minPauseMs: number('The shortest silence that is shortened, in ms.', { min: 200, max: 30000, default: 1000 }),
      keptMs: number('Silence kept in each shortened pause, in ms (at most minPauseMs − 100).', { min: 0, max: 5000, default: 300 }),
    },
    required: [],
  },
  upsert_zoom: {
    properties: {
      id: item_id('zoom'),
      ...range,
      x: frame_fraction('Focus point across.'),
      y: frame_fraction('Focus point down.'),
      scale: number('How far it zooms in.', { min: 1.2, max: 3, default: 2 }),
    },
    required: [],
  },
  remove_zoom: { properties: { id: { type: 'string', maxLength: 80, description: 'The zoom id from get_video.' } }, required: ['id'] },
  upsert_text: {
    properties: {
      id: item_id('text overlay'),
      ...range,
      text: text('The words shown; required for a new text.'),
      x: frame_fraction('Centre across.'),
      y: frame_fraction('Centre down.'),
      fontSize: number('Font size in px of a 1080p frame.', { min: 10, max: 160, default: 42 }),
      color: colour('Text colour.'),
      background: transparent_colour('Background band colour.'),
      theme: choice([...TITLE_THEME_IDS, 'auto'], 'A title theme from list_title_themes, or auto to choose from the text; makes a title.'),
      layout: choice(TITLE_LAYOUTS, 'Title layout: a full card or a lower third.', 'card'),
      subtitle: text('A title subtitle; an empty string removes it.', 120),
    },
    required: [],
  },
  remove_text: { properties: { id: { type: 'string', description: 'The text overlay id from get_video.' } }, required: ['id'] },
  upsert_object: {
    properties: {
      id: item_id('object'),
      kind: choice(['rectangle', 'ellipse', 'arrow', 'callout', 'image'], 'What to draw; required for a new object.'),
      ...range,
      x: frame_fraction('Centre across.'),
      y: frame_fraction('Centre down.'),
      width: frame_fraction('Width.'),
      height: frame_fraction('Height.'),
      rotation: number('Rotation in degrees.', { min: -360, max: 360, default: 0 }),
      opacity: number('Opacity from 0 to 1.', { min: 0, max: 1, default: 1 }),
      zIndex: integer('Drawing order among objects; higher is in front. New objects go on top.', { min: -100, max: 100 }),
      fill: transparent_colour('Fill colour.'),
      stroke: transparent_colour('Outline colour.'),
      strokeWidth: number('Outline width in px.', { min: 0, max: 32, default: 3 }),
      text: text('A callout\'s words.'),
      textColor: colour('A callout\'s text colour.'),
      fontSize: number('A callout\'s font size in px.', { min: 10, max: 200, default: 32 }),
      assetId: { type: 'string', description: "An image's graphic asset from get_video's graphicAssets." },
    },
    required: [],
  },
  remove_object: { properties: { id: { type: 'string', description: 'The object id from get_video.' } }, required: ['id'] },
  set_layout: {
    properties: {
      id: item_id('layout segment'),
      ...range,
      view: choice(['both', 'screen', 'camera', 'split', 'cutout'], 'How screen and camera share the frame; both is the default layout.'),
    },
    required: ['startMs', 'endMs', 'view'],
  },
  remove_layout: { properties: { id: { type: 'string', description: 'The layout segment id from get_video.' } }, required: ['id'] },
  set_camera: {
    properties: {
      x: frame_fraction('Bubble centre across.'),
      y: frame_fraction('Bubble centre down.'),
      size: number('Bubble size as a fraction of the frame.', { min: 0.08, max: 0.8 }),
      shape: choice(['circle', 'rounded', 'square'], 'Bubble shape.'),
      strokeWidth: number('Border width in px.', { min: 0, max: 12 }),
      strokeColor: colour('Border colour.'),
      mirror: flag('Show the camera mirrored.'),
      visible: flag('Show the bubble.'),
    },
    required: [],
  },
  set_output_aspect: { properties: { aspect: choice(['16:9', '1:1', '4:5', '9:16', 'source'], 'The output frame shape; source matches the recording.') }, required: ['aspect'] },
  set_frame_style: {
    properties: {
      preset: choice(['none', 'clean', 'bold', 'minimal', 'dark'], 'A style to start from; none removes the frame style.'),
      background: {
        type: 'object',
        description: 'Behind the recording: {"kind":"color","color":"#0b0b0f"}, {"kind":"gradient","colors":["#1e40af","#06b6d4"],"angle":135} (2 to 4 colours) or {"kind":"image","assetId":…}.',
      },
      padding: number('Space around the recording as a fraction of the frame.', { min: 0, max: 0.25 }),
      radius: number('Corner radius in px.', { min: 0, max: 80 }),
      shadow: number('Shadow strength.', { min: 0, max: 1 }),
    },
    required: [],
  },
  set_audio: {
    properties: {
      muted: flag('Silence the recording.'),
      gain: number('Recording volume, 1 as recorded.', { min: 0, max: 1, default: 1 }),
      fadeInMs: number('Fade-in at the start of the edit, in ms.', { min: 0, max: 10000, default: 0 }),
      fadeOutMs: number('Fade-out at the end of the edit, in ms.', { min: 0, max: 10000, default: 0 }),
    },
    required: [],
  },
  timeline_add_audio_track: {
    properties: {
      trackId: { type: 'string', maxLength: 80, description: 'A wanted id (letters, digits, - and _); "-2", "-3" … are added when taken.' },
      name: text('Track name; defaults to Audio, Audio 2 …', 60),
      position: integer('Place among the audio tracks, 0 at the top; omit for the bottom.', { min: 0, max: 100 }),
    },
    required: [],
  },
  timeline_add_audio: {
    properties: {
      source: { type: 'string', description: 'A media id from media_list (kind audio) or sfx:<id> from audio_list_sound_effects.' },
      id: item_id('audio clip'),
      trackId: { type: 'string', maxLength: 80, description: 'An audio track id from timeline_list_tracks; omit for SFX, Voiceover or Music.' },
      startMs: source_time('Where the clip starts (default 0).'),
      endMs: source_time('Where the clip ends.'),
      durationMs: number('How long the clip lasts, in ms, when no endMs is given.', { min: 50, max: 14_400_000 }),
      ...clip_fields,
    },
    required: ['source'],
  },
  timeline_update_audio: {
    properties: {
      id: { type: 'string', description: 'An audio clip id, to change that clip.' },
      trackId: { type: 'string', description: 'With id: the track to move the clip to. Without id: the audio track to change.' },
      delete: flag('Delete the clip, or the track with its clips.'),
      source: { type: 'string', description: 'Another media id or sfx:<id> for the clip.' },
      startMs: source_time('New start; alone it keeps the length.'),
      endMs: source_time('New end.'),
      durationMs: number('New length in ms.', { min: 50, max: 14_400_000 }),
      ...clip_fields,
      muted: flag('Track: silence it.'),
      solo: flag('Track: play only the solo tracks.'),
      position: integer('Track: place among the audio tracks, 0 at the top.', { min: 0, max: 100 }),
    },
    required: [],
  },
  timeline_set_ducking: {
    properties: {
      enabled: flag('Turn ducking on or off; on by default when strength, attackMs or releaseMs is given.'),
      strength: number('How much music drops under speech (0.7 lowers it to 30%).', { min: 0, max: 1, default: 0.7 }),
      attackMs: number('How fast the music dips, in ms.', { min: 0, max: 2000, default: 150 }),
      releaseMs: number('How fast it recovers, in ms.', { min: 0, max: 5000, default: 450 }),
      recordingSpeech: flag("Whether the recording's own speech lowers the music."),
      normalize: flag("Whether the export's loudness normalisation runs (default true)."),
    },
    required: [],
  },
  timeline_add_media: {
    properties: {
      mediaId: { type: 'string', description: 'A picture, GIF or video clip id from media_list.' },
      id: item_id('media item'),
      startMs: source_time('Where it starts (default 0).'),
      endMs: source_time('Where it ends (default: the media length, 4 s for pictures).'),
      preset: choice(MEDIA_PLACEMENTS, 'Where and how large: center, full (fills the frame), a picture-in-picture corner, top or bottom.'),
      ...media_fields,
    },
    required: ['mediaId'],
  },
  timeline_update_media: {
    properties: {
      id: { type: 'string', description: 'The media item id from timeline_list_tracks.' },
      mediaId: { type: 'string', description: 'Another picture, GIF or clip from media_list.' },
      startMs: source_time('New start; alone it keeps the length.'),
      endMs: source_time('New end.'),
      preset: choice(MEDIA_PLACEMENTS, 'Place it again by a preset, keeping its shape.'),
      ...media_fields,
    },
    required: ['id'],
  },
  timeline_add_track: {
    properties: {
      trackId: { type: 'string', maxLength: 80, description: 'A wanted id; other characters than letters, digits, - and _ are dropped.' },
      name: text('Track name; defaults to Overlay 1, Overlay 2 …', 60),
      position: integer('Place among the overlay tracks, 0 at the bottom; omit for the top.', { min: 0, max: 100 }),
      hidden: flag('Start hidden.'),
      locked: flag('Start locked.'),
    },
    required: [],
  },
  timeline_update_track: {
    properties: {
      trackId: track_id,
      name: text('New name.', 60),
      hidden: flag('Hide its items from the preview and exports.'),
      locked: flag('Lock its items against changes.'),
      position: integer('Place among the overlay tracks, 0 at the bottom.', { min: 0, max: 100 }),
    },
    required: ['trackId'],
  },
  timeline_delete_track: { properties: { trackId: track_id }, required: ['trackId'] },
  timeline_add_text: {
    properties: { text: text('The words shown.'), id: item_id('text item'), trackId: track_id, ...range, x: frame_fraction('Centre across (default 0.5).'), y: frame_fraction('Centre down (default 0.18).'), ...text_style },
    required: ['startMs', 'endMs', 'text'],
  },
  timeline_update_item: {
    properties: {
      kind: choice(ITEM_KINDS, 'The item kind.'),
      id: { type: 'string', description: 'The item id.' },
      x: frame_fraction('Centre across.'),
      y: frame_fraction('Centre down.'),
      startMs: source_time('New start; alone it keeps the length.'),
      endMs: source_time('New end.'),
      text: text('Text items: new words.'),
      ...text_style,
      label: text('Key items: the keys shown.', 80),
      size: number('Click items: size in px.', { min: 4, max: 240 }),
    },
    required: ['kind', 'id'],
  },
  timeline_move_item: {
    properties: { kind: choice(ITEM_KINDS, 'The item kind.'), id: { type: 'string', description: 'The item id.' }, trackId: track_id, startMs: source_time('New start; alone it keeps the length.'), endMs: source_time('New end.') },
    required: ['kind', 'id'],
  },
  timeline_delete_item: { properties: { kind: choice(ITEM_KINDS, 'The item kind.'), id: { type: 'string', description: 'The item id.' } }, required: ['kind', 'id'] },
};

/** The arguments of the sticker and preset tools, which run the operations of the same names. */
export const STICKER_ARGUMENTS: Properties = {
  id: item_id('sticker'),
  trackId: track_id,
  sticker: choice(STICKER_IDS, 'A sticker design.'),
  emoji: { type: 'string', maxLength: 32, description: 'One to eight emoji, such as 🔥 or 👉, instead of a design.' },
  ...range,
  x: frame_fraction('Centre across.'),
  y: frame_fraction('Centre down.'),
  size: number('Width as a fraction of the frame.', { min: 0.03, max: 0.9 }),
  color: colour('Sticker colour.'),
  rotation: number('Rotation in degrees.', { min: -360, max: 360, default: 0 }),
  motion: choice(MOTION_IDS, 'A motion: entrance and exit together.'),
  animationIn: animation('entrance', TEXT_ANIMATIONS),
  animationOut: animation('exit', TEXT_ANIMATIONS),
};

export const PRESET_ARGUMENTS: Properties = {
  kind: choice(['text', 'motion', 'transition', 'format'], 'What the preset changes.'),
  preset: { type: 'string', description: `text: ${TITLE_LOOKS.join(', ')}; motion: ${MOTION_IDS.join(', ')}; transition: fade, zoom, whip, none (or default with cutId); format: reel, short, tiktok, square.` },
  itemId: { type: 'string', description: 'The text or sticker to restyle or animate; omit for a new text item.' },
  cutId: { type: 'string', description: 'Transitions: one cut; omit for every cut.' },
  durationMs: number('Transition length in ms.', { min: 100, max: 1500, default: 400 }),
  id: item_id('text item'),
  trackId: track_id,
  startMs: source_time('A new text item: where it starts.'),
  endMs: source_time('A new text item: where it ends.'),
  text: text('A new text item: its words (default: the look\'s sample).'),
  x: frame_fraction('A new text item: centre across.'),
  y: frame_fraction('A new text item: centre down.'),
  motion: choice(MOTION_IDS, 'A new text item: its motion.'),
  captions: choice(['highlight', 'pop', 'karaoke', 'bounce', 'boxed', 'minimal'], 'Format: the animated caption preset.'),
  title: text('Format: a hook title for the first 3 seconds.', 120),
  name: text("Format: the new version's name.", 80),
};
