import { LIBRARY_LOCATIONS, LIBRARY_SORTS } from '../../common/library_view/library_order';
import { PLACES } from '../../common/platform_names';
import { source_time, VERSION_ID, VIDEO_AND_VERSION, VIDEO_ID } from '../catalogue/argument_pieces';
import { IDEMPOTENT_WRITE, input_schema, READ_ONLY, type JsonSchema, type ToolRecord } from '../catalogue/tool_record';
import { LIST_TYPES, MAX_LIST_LIMIT, MAX_QUERY_CHARS } from './library_listing';
import type { LibraryOperations } from './library_operations';
import { MAX_TITLE_CHARS } from './library_operations';
import { MAX_PAGE_WORDS } from './transcript_page';

const HERE = PLACES.this_computer;

const LIST_ARGUMENTS: Readonly<Record<string, JsonSchema>> = {
  location: {
    type: 'string',
    enum: LIBRARY_LOCATIONS,
    description: `Vantorix Desktop only: local = only on ${HERE}, uploaded = also uploaded to Vantorix. The web server ignores it, since everything there is in the cloud. Default all.`,
  },
  sort: { type: 'string', enum: LIBRARY_SORTS, description: 'newest (default), oldest, largest or smallest file first, or name (A–Z).' },
  limit: { type: 'integer', minimum: 1, maximum: MAX_LIST_LIMIT, description: 'Return at most this many, after filtering and sorting. Default: all.' },
  query: { type: 'string', maxLength: MAX_QUERY_CHARS, description: 'Only items whose title contains this text (case ignored).' },
};

const TITLE: JsonSchema = {
  type: 'string',
  minLength: 1,
  maxLength: MAX_TITLE_CHARS,
  description: `The new title, 1–${MAX_TITLE_CHARS} characters (surrounding spaces are trimmed).`,
};
const SCREENSHOT_ID: JsonSchema = { type: 'string', description: 'screenshotId (the file name) or path from list_screenshots.' };

/** The core reading group: list the library, read a project and its transcript. */
export const CORE_READING_TOOLS: readonly ToolRecord<LibraryOperations>[] = [
  {
    name: 'list_videos',
    title: 'List videos',
    description: `List the Vantorix library on ${HERE}, newest first, as the library window shows it. Every entry has kind "video" or "image". Videos: id, title, status, duration, size, layers (screen/camera/audio), transcript status, edit revision, published-file and cloud-share state. Without arguments it lists videos only; type images lists screenshots (as list_screenshots does) and type all merges both into one list. location local/uploaded keeps only what is (not) uploaded to Vantorix. Filter by title with query, choose the order with sort, and cap it with limit.`,
    inputSchema: input_schema({
      type: { type: 'string', enum: LIST_TYPES, description: 'videos (default), images (screenshots), or all (one merged list; check each entry\'s kind).' },
      ...LIST_ARGUMENTS,
    }),
    annotations: READ_ONLY,
    write: false,
    call: (backend, args) => backend.listVideos(args),
  },
  {
    name: 'list_screenshots',
    title: 'List screenshots',
    description: `List the screenshots in the library's Screenshots folder on ${HERE}, newest first: screenshotId (the file name), path, title, size, dimensions, capture time, whether it was annotated, and its share link if uploaded. location local/uploaded keeps only screenshots without/with a share link. Filter by title with query, choose the order with sort, and cap it with limit.`,
    inputSchema: input_schema(LIST_ARGUMENTS),
    annotations: READ_ONLY,
    write: false,
    call: (backend, args) => backend.listScreenshots(args),
  },
  {
    name: 'get_video',
    title: 'Get a video',
    description:
      'Everything needed to edit a local project: duration, layers, the current edit state (cuts, trim, text, objects, layouts, camera, aspect, frame style, audio), zoom effects, kept ranges with edited times, and the published-file and share state. All times are source-time milliseconds on the original recording; cuts never shift later times.',
    inputSchema: input_schema(VIDEO_AND_VERSION, ['videoId']),
    annotations: READ_ONLY,
    write: false,
    call: (backend, args) => backend.getVideo(args.videoId, args.versionId),
  },
  {
    name: 'get_transcript',
    title: 'Get the transcript',
    description: `Transcript words with index, text, startMs, endMs and state (kept, cut, or trimmed), plus the segments in that span. Pages of up to ${MAX_PAGE_WORDS} words: use offset/limit (nextOffset tells you where to continue) or a fromMs/toMs window. Word indexes are what delete_transcript_words takes.`,
    inputSchema: input_schema(
      {
        videoId: VIDEO_ID,
        versionId: VERSION_ID,
        offset: { type: 'integer', minimum: 0, description: 'Skip this many matching words.' },
        limit: { type: 'integer', minimum: 1, maximum: MAX_PAGE_WORDS, description: 'Words to return. Default 500.' },
        fromMs: source_time('Only words ending after this time.'),
        toMs: source_time('Only words starting before this time.'),
      },
      ['videoId'],
    ),
    annotations: READ_ONLY,
    write: false,
    call: (backend, args) => backend.getTranscript(args),
  },
];

/** The core renaming group. */
export const CORE_RENAMING_TOOLS: readonly ToolRecord<LibraryOperations>[] = [
  {
    name: 'rename_video',
    title: 'Rename a video',
    description:
      "Change a project's title, as renaming it in the library or the editor header does. An open editor and the library show the new name at once. Only rename when the owner asked you to.",
    inputSchema: input_schema({ videoId: VIDEO_ID, title: TITLE }, ['videoId', 'title']),
    annotations: IDEMPOTENT_WRITE,
    write: true,
    call: (backend, args) => backend.renameVideo(args.videoId, args.title),
  },
  {
    name: 'rename_screenshot',
    title: 'Rename a screenshot',
    description:
      'Rename a screenshot file in the library (its annotations, original and share link follow it). The screenshotId is the file name, so it changes: use the screenshotId in the result from now on. Characters a file name cannot hold are replaced. Only rename when the owner asked you to.',
    inputSchema: input_schema({ screenshotId: SCREENSHOT_ID, title: TITLE }, ['screenshotId', 'title']),
    annotations: IDEMPOTENT_WRITE,
    write: true,
    call: (backend, args) => backend.renameScreenshot(args.screenshotId, args.title),
  },
];

/** The screenshots group. */
export const SCREENSHOT_TOOLS: readonly ToolRecord<LibraryOperations>[] = [
  {
    name: 'delete_screenshot',
    title: 'Move a screenshot to the Trash',
    description: `Move a screenshot (with its annotations, original and share-link file) to ${PLACES.trash}, as Delete in the library does. It can be put back from ${PLACES.trash}. An uploaded copy stays in Vantorix. Only delete when the owner asked you to.`,
    inputSchema: input_schema({ screenshotId: SCREENSHOT_ID }, ['screenshotId']),
    annotations: { readOnlyHint: false, destructiveHint: true, idempotentHint: false, openWorldHint: false },
    write: true,
    call: (backend, args) => backend.deleteScreenshot(args.screenshotId),
  },
];
