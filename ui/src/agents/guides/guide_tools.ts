import { guide_limits, MAX_FRAME_MARKS } from '../../common/guide/guide_limits';
import { VIDEO_ID } from '../catalogue/argument_pieces';
import { IDEMPOTENT_WRITE, input_schema, READ_ONLY, type JsonSchema, type ToolAnnotations, type ToolRecord } from '../catalogue/tool_record';
import type { GuideOperations } from './guide_operations';
import { OPERATION_TYPES } from './guide_update';

const WRITE: ToolAnnotations = { readOnlyHint: false, destructiveHint: false, idempotentHint: false, openWorldHint: false };
const DESTRUCTIVE: ToolAnnotations = { readOnlyHint: false, destructiveHint: true, idempotentHint: false, openWorldHint: false };

export const SOP_ID: JsonSchema = { type: 'string', description: 'Guide ID from sop_list.' };
export const GUIDE_REVISION: JsonSchema = {
  type: 'integer',
  minimum: 0,
  description: 'The revision you read with sop_get. The change is refused if the guide changed since, so you never overwrite newer work.',
};
const text = (maxLength: number, description: string): JsonSchema => ({ type: 'string', maxLength, description });
const time = (description: string): JsonSchema => ({ type: 'number', minimum: 0, description: `${description} Source-time milliseconds on the recording.` });
const AFTER: JsonSchema = { type: ['string', 'null'], description: 'Block ID to insert after; null puts it first; omit to add at the end.' };

const MARKUP = 'Block text takes **bold** for UI labels, *italic*, `code` and [links](https://…) to https addresses. Images cannot be inserted directly.';
const VIEW =
  'Returns sopId, title, revision, steps (count), document (the guide without unblurred originals or private capture data), imagePaths (asset ID → PNG file on this computer), mainVideoBlockId, pendingBlurs (steps whose screenshots Vozur Uriv flagged, with each suggestion\'s id, kind and label, never the text), blurNote, uploaded, cloudUrl and dir.';
const STILLS =
  'Each click becomes a step whose still is the frame 120 ms before the click, with a highlight ring and auto-zoom, "Click here" text and the narration around the click as its note; without clicks there is one step per sentence of narration, else evenly spaced frames. At most 60 steps. Stills are the composed frame (or with raw the screen layer alone).';
const MARKS =
  'Marks are drawn into the still for good: redact pixelates the area, and the untouched frame stays on this computer, never uploaded.';

const BLOCK: JsonSchema = {
  type: 'object',
  description: 'A block: {kind: "step", text, note?, description?} | {kind: "text", text} | {kind: "callout", tone, title?, text} | {kind: "header", level 1|2, text}.',
  properties: {
    kind: { type: 'string', enum: ['step', 'text', 'callout', 'header'] },
    text: { type: 'string' },
    note: { type: 'string', maxLength: guide_limits.note },
    description: { type: 'string', maxLength: guide_limits.stepDescription },
    title: { type: 'string' },
    tone: { type: 'string', enum: ['tip', 'note', 'warning', 'danger', 'success'] },
    level: { type: 'integer', enum: [1, 2] },
  },
  required: ['kind'],
};

const MARK: JsonSchema = {
  type: 'object',
  properties: {
    kind: { type: 'string', enum: ['rect', 'ellipse', 'arrow', 'text', 'badge', 'redact', 'spotlight'] },
    x: { type: 'number', minimum: 0, maximum: 1 },
    y: { type: 'number', minimum: 0, maximum: 1 },
    width: { type: 'number', minimum: 0, maximum: 1 },
    height: { type: 'number', minimum: 0, maximum: 1 },
    x2: { type: 'number', minimum: 0, maximum: 1 },
    y2: { type: 'number', minimum: 0, maximum: 1 },
    text: { type: 'string', maxLength: 120 },
    color: { type: 'string', description: 'Hex colour such as #ff2d55.' },
  },
  required: ['kind', 'x', 'y'],
};

const OPERATION: JsonSchema = {
  type: 'object',
  properties: {
    type: { type: 'string', enum: [...OPERATION_TYPES] },
    title: { type: 'string', maxLength: guide_limits.title },
    summary: { type: 'string', maxLength: guide_limits.summary },
    blocks: { type: 'array', maxItems: 50, items: BLOCK },
    after: AFTER,
    id: { type: 'string', description: 'Block ID from sop_get.' },
    ids: { type: 'array', items: { type: 'string' }, minItems: 1 },
    patch: { type: 'object', description: 'Fields to change (see the description).' },
    to: { type: 'integer', minimum: 0 },
    atLine: { type: 'integer', minimum: 0 },
    force: { type: 'boolean' },
  },
  required: ['type'],
};

/** The guide tools that read, make and edit the guides on this computer, in catalogue order. */
export const GUIDE_EDITING_TOOLS: readonly ToolRecord<GuideOperations>[] = [
  {
    name: 'sop_list',
    title: 'List guides',
    description:
      'The step-by-step guides (SOPs) on this computer, newest first. Returns total and sops [{sopId, title, steps, apps, uploaded, cloudUrl, status (with a status filter: read from the copies on Vantorix; never uploaded counts as draft), createdAt, updatedAt, dir}].',
    inputSchema: input_schema({
      status: { type: 'string', enum: ['draft', 'published', 'archived'], description: 'Only guides with this status on Vantorix.' },
      query: text(200, 'Words in the title.'),
      sort: { type: 'string', enum: ['newest', 'oldest', 'updated', 'name'] },
      limit: { type: 'integer', minimum: 1, maximum: 200 },
    }),
    annotations: READ_ONLY,
    write: false,
    call: (backend, args) => backend.sopList(args),
  },
  {
    name: 'sop_get',
    title: 'Get a guide',
    description: `One guide with all its blocks. A guide captured but never opened is built from its capture first. ${VIEW}`,
    inputSchema: input_schema({ sopId: SOP_ID }, ['sopId']),
    annotations: READ_ONLY,
    write: false,
    call: (backend, args) => backend.sopGet(args),
  },
  {
    name: 'sop_create',
    title: 'Create a guide',
    description: `A new guide on this computer with a title, summary and blocks (step, text, callout, header); with fromVideoId it is sop_create_from_video. ${MARKUP} ${VIEW}`,
    inputSchema: input_schema({
      title: text(guide_limits.title, 'Title. Default: "Untitled guide".'),
      summary: text(guide_limits.summary, 'One or two sentences on what the guide is for.'),
      blocks: { type: 'array', maxItems: 50, items: BLOCK },
      fromVideoId: { ...VIDEO_ID, description: 'Draft the guide from this recording instead (list_videos).' },
      mode: { type: 'string', enum: ['clicks', 'empty'], description: 'With fromVideoId: clicks (default) or empty.' },
    }),
    annotations: WRITE,
    write: true,
    call: (backend, args) => backend.sopCreate(args),
  },
  {
    name: 'sop_create_from_video',
    title: 'Create a guide from a recording',
    description: `Drafts a guide from a recording on this computer, its stills rendered from the current edit. ${STILLS} Steps link to the recording's copy on Vantorix when that copy is this edit. ${VIEW} Also draftKind and message.`,
    inputSchema: input_schema(
      { videoId: VIDEO_ID, mode: { type: 'string', enum: ['clicks', 'empty'], description: 'clicks (default): a step per click; empty: only the video.' }, title: text(guide_limits.title, "Title. Default: the recording's.") },
      ['videoId'],
    ),
    annotations: WRITE,
    write: true,
    call: (backend, args) => backend.sopCreateFromVideo(args),
  },
  {
    name: 'sop_update',
    title: 'Edit a guide',
    description: `Applies up to 50 operations in order, all or nothing: set_title {title}, set_summary {summary}, insert_blocks {blocks, after}, update_block {id, patch} (step: text, note, description, imageHidden; text: text; callout: tone, title, text; header: level, text; image: caption; video: caption, startMs, endMs), remove_blocks {ids}, move_blocks {ids, to}, merge_steps {ids}, split_step {id, atLine} (the step's note lines from atLine on become a new step), regenerate_text {id, force}. ${MARKUP} Returns sopId, revision, insertedIds and steps. An open review loads the new version, or asks the owner first when they have unsaved changes.`,
    inputSchema: input_schema({ sopId: SOP_ID, expectedRevision: GUIDE_REVISION, operations: { type: 'array', minItems: 1, maxItems: 50, items: OPERATION } }, ['sopId', 'expectedRevision', 'operations']),
    annotations: DESTRUCTIVE,
    write: true,
    call: (backend, args) => backend.sopUpdate(args),
  },
  {
    name: 'rename_sop',
    title: 'Rename a guide',
    description: 'Gives a guide a new title. Only rename when the owner asked you to. Returns sopId, title, revision and changed (with previousTitle when it changed).',
    inputSchema: input_schema({ sopId: SOP_ID, title: { type: 'string', minLength: 1, maxLength: guide_limits.title } }, ['sopId', 'title']),
    annotations: IDEMPOTENT_WRITE,
    write: true,
    call: (backend, args) => backend.renameSop(args),
  },
  {
    name: 'sop_add_frame',
    title: 'Add a still from a recording',
    description: `Adds a step with a still of a recording at a source time, after a block or at the end. The text defaults to the narration at that time. click places a highlight ring; annotate draws up to ${MAX_FRAME_MARKS} marks. ${MARKS} Returns sopId, stepId, revision, text, timeMs, imagePath, blurred, pendingBlurs (count), blurNote and message.`,
    inputSchema: input_schema(
      {
        sopId: SOP_ID,
        videoId: VIDEO_ID,
        timeMs: time('When the still is taken.'),
        text: text(guide_limits.stepText, 'Step text.'),
        note: text(guide_limits.note, 'Note under the step.'),
        description: text(guide_limits.stepDescription, 'Longer description.'),
        after: AFTER,
        raw: { type: 'boolean', description: 'true: the screen recording alone, without the edit.' },
        click: { type: 'object', properties: { x: { type: 'number', minimum: 0, maximum: 1 }, y: { type: 'number', minimum: 0, maximum: 1 } }, required: ['x', 'y'] },
        annotate: { type: 'array', maxItems: MAX_FRAME_MARKS, items: MARK },
        expectedRevision: GUIDE_REVISION,
      },
      ['sopId', 'videoId', 'timeMs'],
    ),
    annotations: WRITE,
    write: true,
    call: (backend, args) => backend.sopAddFrame(args),
  },
  {
    name: 'sop_add_video',
    title: 'Add a recording to a guide',
    description:
      "Adds a recording's copy on Vantorix as a video block, whole or as a clip (startMs/endMs in source time), or with asMain as the guide's main video at the top. A recording on this computer must be shared first (share_video); one on Vantorix can be named by its Vantorix video ID. Viewers can only watch recordings that are themselves shared. Returns sopId, blockId, revision, asMain and cloudVideoId.",
    inputSchema: input_schema(
      {
        sopId: SOP_ID,
        videoId: { type: 'string', description: 'Video ID from list_videos, or a Vantorix video ID.' },
        startMs: time('Start of the clip.'),
        endMs: time('End of the clip.'),
        after: AFTER,
        asMain: { type: 'boolean', description: "true: the guide's main video." },
        caption: text(guide_limits.caption, 'Caption.'),
        expectedRevision: GUIDE_REVISION,
      },
      ['sopId', 'videoId'],
    ),
    annotations: WRITE,
    write: true,
    call: (backend, args) => backend.sopAddVideo(args),
  },
  {
    name: 'sop_blur',
    title: 'Blur private details',
    description:
      "Blurs what Vozur Uriv flagged (sop_get pendingBlurs): every suggestion, or only those of stepIds and suggestionIds. The blur is drawn for good into the shown image; the untouched capture stays on this computer and is never uploaded. Returns sopId, revision, blurred (count), pendingBlurs and message.",
    inputSchema: input_schema(
      { sopId: SOP_ID, expectedRevision: GUIDE_REVISION, stepIds: { type: 'array', items: { type: 'string' } }, suggestionIds: { type: 'array', items: { type: 'string' } } },
      ['sopId'],
    ),
    annotations: IDEMPOTENT_WRITE,
    write: true,
    call: (backend, args) => backend.sopBlur(args),
  },
  {
    name: 'sop_delete',
    title: 'Move a guide to the Trash',
    description: 'Moves a guide and its screenshots to the Trash. Only delete when the owner asked you to. Returns sopId, title and movedToTrash.',
    inputSchema: input_schema({ sopId: SOP_ID }, ['sopId']),
    annotations: DESTRUCTIVE,
    write: true,
    call: (backend, args) => backend.sopDelete(args),
  },
];
