// The social-preset tools: caption styles, presets, stickers and look templates.
import { ANIMATED_CAPTION_PRESETS, CAPTION_POSITIONS } from '../../edit_model/look/caption_style';
import { TEXT_FONTS } from '../../edit_model/state/edit_state_types';
import { EXPECTED_REVISION, VIDEO_AND_VERSION, VIDEO_ID } from '../catalogue/argument_pieces';
import { input_schema, READ_ONLY, type ToolAnnotations, type ToolRecord } from '../catalogue/tool_record';
import type { EditOperations } from '../edits/apply_edits';
import { apply_one, EDIT_SUFFIX } from '../edits/edit_tools';
import { PRESET_ARGUMENTS, STICKER_ARGUMENTS } from '../edits/edit_tool_schemas';
import type { SocialOperations } from './social_operations';

type Backend = SocialOperations & EditOperations;

const WRITE: ToolAnnotations = { readOnlyHint: false, destructiveHint: false, idempotentHint: false, openWorldHint: false };
const colour = (description: string) => ({ type: 'string', description });

const CAPTION_ARGUMENTS = {
  ...VIDEO_AND_VERSION,
  preset: { type: 'string', enum: [...ANIMATED_CAPTION_PRESETS, 'plain'], description: 'An animated preset, or plain for plain text.' },
  burnIn: { type: 'boolean', description: 'Draw the captions into exported video.' },
  position: { type: 'string', enum: CAPTION_POSITIONS, description: 'Where the captions sit.' },
  lines: { type: 'integer', minimum: 1, maximum: 3, default: 2, description: 'Lines shown at once.' },
  wordsPerLine: { type: 'integer', minimum: 1, maximum: 8, default: 3, description: 'Words per line (3 for social formats).' },
  font: { type: 'string', enum: TEXT_FONTS, description: 'Typeface.' },
  weight: { type: 'number', minimum: 400, maximum: 900, description: 'Font weight.' },
  fontScale: { type: 'number', minimum: 0.5, maximum: 2, description: 'Size against the default.' },
  textColor: colour('Text colour, hex such as #ffffff.'),
  highlightColor: colour('Colour of the word being said, hex.'),
  backgroundColor: colour('Band colour, hex with alpha, or transparent.'),
  outlineColor: colour('Outline colour, hex, or transparent to remove it.'),
  outlineWidth: { type: 'number', minimum: 0, maximum: 12, description: 'Outline width in px.' },
  shadow: { type: 'boolean', description: 'A drop shadow under the words.' },
  safeArea: { type: 'boolean', default: true, description: 'Keep captions inside the 9:16, 1:1 and 4:5 safe areas.' },
  createFromTranscript: { type: 'boolean', default: true, description: 'Make captions from the transcript when there are none.' },
};

export const SOCIAL_TOOLS: readonly ToolRecord<Backend>[] = [
  {
    name: 'captions_style',
    title: 'Style the captions',
    description:
      'Style the captions, changing only the fields passed: Main without versionId (a version keeps its own style). Makes captions from the transcript when there are none (unless createFromTranscript is false); caption words stay editable through the transcript. Presets: highlight colours the word being said, pop scales each word in, karaoke sweeps a colour through it, bounce lifts it, boxed puts it in a pill, minimal fades words in, and plain draws plain text. safeArea keeps captions inside the 9:16, 1:1 and 4:5 safe areas.',
    inputSchema: input_schema(CAPTION_ARGUMENTS, ['videoId']),
    annotations: { ...WRITE, idempotentHint: true },
    write: true,
    call: (backend, args) => backend.captionsStyle(args),
  },
  {
    name: 'timeline_apply_preset',
    title: 'Apply a preset',
    description: `Apply a text look, a motion, or a transition at one cut or every cut; or, with kind format (reel, short, tiktok, square), make a new version from Main: 9:16 (1:1 for square) with Fill, animated captions, safe areas, the Title look and an optional hook title, returning its versionId.${EDIT_SUFFIX}`,
    inputSchema: input_schema({ ...VIDEO_AND_VERSION, expectedRevision: EXPECTED_REVISION, ...PRESET_ARGUMENTS }, ['videoId', 'kind', 'preset']),
    annotations: WRITE,
    write: true,
    call: (backend, args) => (args.kind === 'format' ? backend.applyFormatPreset(args) : apply_one('timeline_apply_preset')(backend, args)),
  },
  {
    name: 'timeline_add_sticker',
    title: 'Add a sticker or emoji',
    description: `Add a vector sticker or one to eight emoji over a time range, on the topmost unlocked track with room unless a track is given.${EDIT_SUFFIX}`,
    inputSchema: input_schema({ ...VIDEO_AND_VERSION, expectedRevision: EXPECTED_REVISION, ...STICKER_ARGUMENTS }, ['videoId', 'startMs', 'endMs']),
    annotations: WRITE,
    write: true,
    call: apply_one('timeline_add_sticker'),
  },
  {
    name: 'template_save',
    title: 'Save a template',
    description:
      "Keep a project's look as a template in the signed-in Vantorix account's library: aspect and fit, caption style, text looks and motions, transitions and the sticker set, but no media, words or times; templates follow the library's privacy. The look is read from the local project on this computer.",
    inputSchema: input_schema({ ...VIDEO_AND_VERSION, name: { type: 'string', minLength: 1, maxLength: 80, description: "The template's name." } }, ['videoId', 'name']),
    annotations: WRITE,
    write: true,
    call: (backend, args) => backend.templateSave(args),
  },
  {
    name: 'template_list',
    title: 'List templates',
    description: "The look templates of the signed-in Vantorix account's library, with who made them and a summary of each look.",
    inputSchema: input_schema({}),
    annotations: READ_ONLY,
    write: false,
    call: (backend) => backend.templateList(),
  },
  {
    name: 'template_apply',
    title: 'Apply a template',
    description: "Apply a template from the signed-in account's library to a local project: makes a new version from Main on this computer in the template's look.",
    inputSchema: input_schema(
      {
        templateId: { type: 'string', description: 'A templateId from template_list.' },
        videoId: VIDEO_ID,
        name: { type: 'string', maxLength: 80, description: "The new version's name (default: the template's)." },
      },
      ['templateId', 'videoId'],
    ),
    annotations: WRITE,
    write: true,
    call: (backend, args) => backend.templateApply(args),
  },
];
