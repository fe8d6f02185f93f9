import { MAX_SUBTITLE_CHARS } from '../../edit_model/look/title_themes';
import { source_time, VIDEO_AND_VERSION } from '../catalogue/argument_pieces';
import { IDEMPOTENT_WRITE, input_schema, READ_ONLY, type ToolRecord } from '../catalogue/tool_record';
import type { PublishOperations } from './publish_operations';
import { MAX_THUMBNAIL_TITLE_UNITS } from './thumbnail_request';

/** The core themes and thumbnails group. */
export const THEME_TOOLS: readonly ToolRecord<PublishOperations>[] = [
  {
    name: 'list_title_themes',
    title: 'List title and thumbnail themes',
    description:
      "The paired title and thumbnail templates: each theme's id, name, short description, layouts (card, lower-third), and whether it pairs with a thumbnail style. Choose one for upsert_text (a title card or lower third) and the same one for set_thumbnail so they match, or pass \"auto\".",
    inputSchema: input_schema({}),
    annotations: READ_ONLY,
    write: false,
    call: (backend) => backend.listTitleThemes(),
  },
  {
    name: 'set_thumbnail',
    title: 'Make a thumbnail from a theme',
    description:
      'Make the project\'s thumbnail (1280×720) from a title theme, drawn at once with the same renderer as Settings → Thumbnail: a frame of the recording with the title (and an optional second line) in the theme\'s style. theme is an id from list_title_themes or "auto" (picks from the frame and title like the editor); it defaults to the project\'s saved thumbnail theme, then Classic. title defaults to the project\'s title. frameMs picks the background frame (default: a fifth into the recording). If the recording is on Vantorix, its copy there is updated too. The Vantorix window comes to the front while it draws. Only change a thumbnail when the owner asked you to.',
    inputSchema: input_schema(
      {
        ...VIDEO_AND_VERSION,
        theme: { type: 'string', description: 'Theme id, or "auto". Default: the video\'s saved thumbnail theme, else classic.' },
        title: {
          type: 'string',
          minLength: 1,
          maxLength: MAX_THUMBNAIL_TITLE_UNITS,
          description: "Thumbnail title. Short is better: 3–5 words read best at phone size. Default: the video's title.",
        },
        subtitle: { type: 'string', maxLength: MAX_SUBTITLE_CHARS, description: `Optional second line, up to ${MAX_SUBTITLE_CHARS} characters.` },
        frameMs: source_time('Background frame.'),
      },
      ['videoId'],
    ),
    annotations: IDEMPOTENT_WRITE,
    write: true,
    call: (backend, args) => backend.setThumbnail(args),
  },
];

/** The render and share group. */
export const RENDER_AND_SHARE_TOOLS: readonly ToolRecord<PublishOperations>[] = [
  {
    name: 'request_export',
    title: 'Render the published video',
    description:
      'Render the current revision into the project\'s published video, as Publish in the editor does. It renders in real time in the Vantorix window, which comes to the front and must stay visible; get_export_status then shows it current. Asking again while it renders, or once it is current, starts nothing new. preset and format are accepted as on the web server but have no effect here: the app always renders the project\'s native size in its own published format.',
    inputSchema: input_schema(
      {
        ...VIDEO_AND_VERSION,
        preset: { type: 'string', enum: ['native', '1080p', '720p'], description: 'Resolution. Default 1080p.' },
        format: { type: 'string', enum: ['mp4', 'webm'], description: 'Default mp4.' },
      },
      ['videoId'],
    ),
    annotations: IDEMPOTENT_WRITE,
    write: true,
    call: (backend, args) => backend.requestExport(args.videoId, args.versionId),
  },
  {
    name: 'get_export_status',
    title: 'Get render and share status',
    description: 'Whether the published video is rendering, ready or failed, whether it matches the current revision, and the Vantorix share link if it was uploaded.',
    inputSchema: input_schema(VIDEO_AND_VERSION, ['videoId']),
    annotations: READ_ONLY,
    write: false,
    call: (backend, args) => backend.exportStatus(args.videoId, args.versionId),
  },
  {
    name: 'share_video',
    title: 'Share to Vantorix',
    description:
      "Upload the published video to the owner's Vantorix account, as Share in the editor does. public makes a share link anyone can watch; private keeps it in the owner's library. Needs Vantorix Desktop signed in and a published video of the current revision (request_export). Only share when the owner asked you to.",
    inputSchema: input_schema({ ...VIDEO_AND_VERSION, visibility: { type: 'string', enum: ['public', 'private'] } }, ['videoId', 'visibility']),
    annotations: { readOnlyHint: false, destructiveHint: false, idempotentHint: true, openWorldHint: true },
    write: true,
    call: (backend, args) => backend.setSharing(args.videoId, args.versionId, args.visibility),
  },
];
