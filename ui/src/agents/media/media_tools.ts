// The media shelf and AI voiceover tools: two groups of the catalogue.
import { LONGEST_SCRIPT } from '../../common/media/voiceover_lines';
import { input_schema, READ_ONLY, type ToolAnnotations, type ToolRecord } from '../catalogue/tool_record';
import type { MediaOperations } from './media_operations';

const WRITE: ToolAnnotations = { readOnlyHint: false, destructiveHint: false, idempotentHint: false, openWorldHint: false };
const OPEN_WRITE: ToolAnnotations = { ...WRITE, openWorldHint: true };
const OPEN_READ: ToolAnnotations = { ...READ_ONLY, openWorldHint: true };

const voice_choices = {
  provider: { type: 'string', enum: ['xai', 'elevenlabs'], description: 'The voice provider; a voice alone picks its provider.' },
  voice: { type: 'string', maxLength: 64, description: 'A voice id from voiceover_list_voices.' },
  speed: { type: 'number', minimum: 0.75, maximum: 1.5, description: 'Speaking speed in steps of 0.05; leave it out for the natural pace.' },
};

const SHELF = "The media shelf is the signed-in Vantorix account's active library, newest first.";

export const MEDIA_TOOLS: readonly ToolRecord<MediaOperations>[] = [
  {
    name: 'media_list',
    title: 'List media',
    description: `${SHELF} Lists pictures, GIFs, video clips and audio, filterable by kind, view and search; gifSearch says whether GIF search is available. Anything from GIPHY shown to people must carry "Powered by GIPHY".`,
    inputSchema: input_schema({
      kind: { type: 'string', enum: ['picture', 'gif', 'video', 'audio'], description: 'Only this kind.' },
      view: { type: 'string', enum: ['all', 'recent', 'inUse'], default: 'all', description: 'All items, recently added ones, or those placed in projects.' },
      search: { type: 'string', maxLength: 100, description: 'Words to find in the names.' },
      limit: { type: 'integer', minimum: 1, maximum: 200, default: 100, description: 'How many items at most.' },
    }),
    annotations: READ_ONLY,
    write: false,
    call: (backend, args) => backend.mediaList(args),
  },
  {
    name: 'media_upload_url',
    title: 'Get a media upload URL',
    description:
      'Start adding a file to the media shelf: the type and size are checked against the limits (which the reply repeats); then PUT the bytes from this computer with any HTTP client to uploadUrl with the returned Content-Type within an hour, and call media_finish_upload.',
    inputSchema: input_schema(
      {
        contentType: { type: 'string', description: 'The file type, for example image/png or video/mp4.' },
        sizeBytes: { type: 'integer', minimum: 1, description: "The file's exact size in bytes." },
      },
      ['contentType', 'sizeBytes'],
    ),
    annotations: WRITE,
    write: true,
    call: (backend, args) => backend.mediaUploadUrl(args),
  },
  {
    name: 'media_finish_upload',
    title: 'Save an uploaded media file',
    description:
      "Save a file PUT to media_upload_url's address: the stored file is checked (real type, size, first bytes); a failing file is deleted and the reason given. Video and audio need durationMs. New items in organisation libraries are visible only to their creator until shared.",
    inputSchema: input_schema(
      {
        storageId: { type: 'string', description: 'The storageId media_upload_url returned.' },
        name: { type: 'string', maxLength: 120, description: 'A name for the item.' },
        durationMs: { type: 'number', minimum: 0, description: 'Video and audio: the length in ms.' },
        width: { type: 'integer', minimum: 1, description: 'Pictures, GIFs and clips: width in pixels.' },
        height: { type: 'integer', minimum: 1, description: 'Pictures, GIFs and clips: height in pixels.' },
      },
      ['storageId'],
    ),
    annotations: WRITE,
    write: true,
    call: (backend, args) => backend.mediaFinishUpload(args),
  },
  {
    name: 'media_search_gifs',
    title: 'Search GIPHY for GIFs',
    description:
      'Search GIPHY (rating PG) for GIFs, or trending ones without a query: 24 results a page, each with id, title, pageUrl, username, gifUrl, mp4Url, previewUrl, width and height. Only while the site has a GIPHY key. Show "Powered by GIPHY" with anything from GIPHY.',
    inputSchema: input_schema({
      query: { type: 'string', maxLength: 50, description: 'What to search for; omit for trending GIFs.' },
      offset: { type: 'integer', minimum: 0, maximum: 480, description: 'How many results to skip, for the next page.' },
    }),
    annotations: OPEN_READ,
    write: false,
    call: (backend, args) => backend.mediaSearchGifs(args),
  },
];

export const VOICEOVER_TOOLS: readonly ToolRecord<MediaOperations>[] = [
  {
    name: 'voiceover_list_voices',
    title: 'List AI voices',
    description:
      "The AI voices grouped by provider with each one's defaultVoice, speed range (null: natural pace, leave speed out) and sourceLabel (the library's own key or the site's), plus defaultProvider, the limits, this month's usage (such as \"12 of 60 min this month\", a cap that applies only to the site's keys) and the disclosure; enabled false with a message when voiceover is off. Keys are never returned. Voices are synthetic: people must be told.",
    inputSchema: input_schema({}),
    annotations: READ_ONLY,
    write: false,
    call: (backend) => backend.voiceoverVoices(),
  },
  {
    name: 'voiceover_generate',
    title: 'Generate an AI voiceover',
    description: `Turn a script, or a local project's transcript (videoId, optionally startMs and endMs), into narration: one clip per sentence, saved to the signed-in account's media as audio with provider, text, voice and speed, counting toward storage and, with the site's keys, toward the monthly minutes (a request over the cap is refused). A voice alone picks its provider; neither picks the default provider's default voice. The local transcript is read on this computer while the clips go to the account's shelf. Waits up to 20 s for the clips. Generated voices are synthetic: say so.`,
    inputSchema: input_schema({
      script: { type: 'string', maxLength: LONGEST_SCRIPT, description: 'The text to read.' },
      videoId: { type: 'string', description: 'A project from list_videos whose transcript is read.' },
      startMs: { type: 'integer', minimum: 0, description: 'With videoId: where in the transcript to start, source ms.' },
      endMs: { type: 'integer', minimum: 1, description: 'With videoId: where to stop, source ms.' },
      ...voice_choices,
    }),
    annotations: OPEN_WRITE,
    write: true,
    call: (backend, args) => backend.voiceoverGenerate(args),
  },
  {
    name: 'voiceover_status',
    title: 'Read an AI voiceover',
    description: 'A voiceover job with its lines (each with its status, text, length and the media item once made), or without jobId the 10 most recent jobs.',
    inputSchema: input_schema({ jobId: { type: 'string', description: 'The jobId voiceover_generate returned.' } }),
    annotations: READ_ONLY,
    write: false,
    call: (backend, args) => backend.voiceoverStatus(args),
  },
  {
    name: 'voiceover_regenerate_line',
    title: 'Regenerate one voiceover line',
    description:
      'Make one line of a voiceover again, with new words, voice or speed. It keeps its media item id, so projects that place it hear the new audio. A line made with the older provider moves to the default provider\'s closest voice when no provider and voice are given. Waits up to 20 s.',
    inputSchema: input_schema(
      {
        jobId: { type: 'string', description: 'The jobId voiceover_generate returned.' },
        lineIndex: { type: 'integer', minimum: 0, description: "The line's index (from 0) in voiceover_status." },
        text: { type: 'string', maxLength: 300, description: 'New words for the line.' },
        ...voice_choices,
      },
      ['jobId', 'lineIndex'],
    ),
    annotations: OPEN_WRITE,
    write: true,
    call: (backend, args) => backend.voiceoverRegenerate(args),
  },
];
