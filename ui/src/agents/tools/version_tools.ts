import { MAX_VERSION_NAME_CHARS } from '../../edit_model/versions/version_rules';
import { source_time, VIDEO_ID } from '../catalogue/argument_pieces';
import { IDEMPOTENT_WRITE, input_schema, READ_ONLY, type JsonSchema, type ToolAnnotations, type ToolRecord } from '../catalogue/tool_record';
import type { VersionOperations } from './version_operations';

const CREATES: ToolAnnotations = { readOnlyHint: false, destructiveHint: false, idempotentHint: false, openWorldHint: false };
const NAMED_VERSION: JsonSchema = { type: 'string', description: 'versionId from list_versions ("main" is the recording\'s own edit).' };
const name = (description: string, minLength = 0): JsonSchema => ({ type: 'string', ...(minLength > 0 ? { minLength } : {}), maxLength: MAX_VERSION_NAME_CHARS, description });

/** The versions group: list, create, clip, rename or choose the default, and delete versions. */
export const VERSION_TOOLS: readonly ToolRecord<VersionOperations>[] = [
  {
    name: 'list_versions',
    title: 'List versions',
    description:
      'A recording\'s versions: several timelines over the same media, each with its own cuts, zooms, text, layouts, aspect, frame style and captions style. Main (versionId "main") is the recording\'s own edit and comes first; a Clip is a version that plays a stretch of the recording. Returns versionId, name, kind (version or clip), isDefault (the one the video\'s own link plays), editRevision, edited duration, clip range and render state. The transcript is shared; pass versionId to get_transcript to see which words that version cuts.',
    inputSchema: input_schema({ videoId: VIDEO_ID }, ['videoId']),
    annotations: READ_ONLY,
    write: false,
    call: (backend, args) => backend.listVersions(args.videoId),
  },
  {
    name: 'create_version',
    title: 'Create a version',
    description:
      'Add a version of a recording without copying its media: from "duplicate" (default) copies another version\'s edits (fromVersionId, default the default version), from "blank" starts clean from the recording. Up to 50 versions per recording, Main included. Then pass the new versionId to the edit tools.',
    inputSchema: input_schema(
      {
        videoId: VIDEO_ID,
        from: { type: 'string', enum: ['duplicate', 'blank'], description: 'duplicate (default) or blank.' },
        fromVersionId: { type: 'string', description: 'Version to duplicate. Default: the default version.' },
        name: name('Name shown in the editor\'s version menu. Default: "<source> copy" or "Version N".'),
      },
      ['videoId'],
    ),
    annotations: CREATES,
    write: true,
    call: (backend, args) => backend.createVersion(args),
  },
  {
    name: 'create_clip',
    title: 'Create a clip',
    description:
      'Make a Clip: a new version that plays only a stretch of the recording, keeping the look of fromVersionId (default: the default version). Give the stretch as startMs/endMs (source time) or as transcript word indexes fromIndex/toIndex from get_transcript. Items wholly outside the stretch are left out. At least half a second.',
    inputSchema: input_schema(
      {
        videoId: VIDEO_ID,
        fromVersionId: { type: 'string', description: 'Version whose edits the clip starts from. Default: the default version.' },
        name: name('Name. Default: "Clip N".'),
        startMs: source_time('Start of the clip.'),
        endMs: source_time('End of the clip (exclusive).'),
        fromIndex: { type: 'integer', minimum: 0, description: 'First transcript word of the clip (instead of startMs/endMs).' },
        toIndex: { type: 'integer', minimum: 0, description: 'Last transcript word of the clip (inclusive). Defaults to fromIndex.' },
      },
      ['videoId'],
    ),
    annotations: CREATES,
    write: true,
    call: (backend, args) => backend.createClip(args),
  },
  {
    name: 'update_version',
    title: 'Rename or set the default version',
    description: "Rename a version, or make it the default: the version the video's own share link plays. Only change the default when the owner asked you to.",
    inputSchema: input_schema(
      { videoId: VIDEO_ID, versionId: NAMED_VERSION, name: name('New name.', 1), makeDefault: { type: 'boolean', description: 'true makes this the default version.' } },
      ['videoId', 'versionId'],
    ),
    annotations: IDEMPOTENT_WRITE,
    write: true,
    call: (backend, args) => backend.updateVersion(args),
  },
  {
    name: 'delete_version',
    title: 'Delete a version',
    description:
      'Delete one version and only what belongs to it (its edits, rendered file, thumbnail and undo history). The recording, its transcript and the other versions stay. Main cannot be deleted. Only delete when the owner asked you to.',
    inputSchema: input_schema({ videoId: VIDEO_ID, versionId: NAMED_VERSION }, ['videoId', 'versionId']),
    annotations: { readOnlyHint: false, destructiveHint: true, idempotentHint: true, openWorldHint: false },
    write: true,
    call: (backend, args) => backend.deleteVersion(args.videoId, args.versionId),
  },
];
