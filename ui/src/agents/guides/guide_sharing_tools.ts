import { input_schema, READ_ONLY, type ToolAnnotations, type ToolRecord } from '../catalogue/tool_record';
import { EXPORT_FORMATS } from './guide_exchange';
import type { GuideOperations } from './guide_operations';
import { GUIDE_REVISION, SOP_ID } from './guide_tools';

const WRITE: ToolAnnotations = { readOnlyHint: false, destructiveHint: false, idempotentHint: false, openWorldHint: false };
const SENDS: ToolAnnotations = { readOnlyHint: false, destructiveHint: false, idempotentHint: true, openWorldHint: true };
const FIRST_UPLOAD =
  'A guide not on the account yet (or changed since its upload) is uploaded first as a private draft; uploads are refused while Vozur Uriv flags a detail that is not blurred (sop_blur). Password access is set in the app. Viewers can only watch recordings that are themselves shared. Only do this when the owner asked you to.';

/** The guide tools that export, import, upload, publish and share guides, in catalogue order. */
export const GUIDE_SHARING_TOOLS: readonly ToolRecord<GuideOperations>[] = [
  {
    name: 'sop_export',
    title: 'Export a guide',
    description:
      "Exports the guide as saved on this computer with the Export menu's builders. Text formats (markdown, html, kivvel, json: the lossless guide file sop_import reads) are written to the guide's exports folder with images referenced as ../assets/{id}.png; file formats (markdown-zip, html-site, json-zip, docx) hold their images. Exports never contain unredacted originals. Returns sopId, format, path, bytes and note (and imagesDir for text formats).",
    inputSchema: input_schema(
      { sopId: SOP_ID, format: { type: 'string', enum: [...EXPORT_FORMATS] }, draft: { type: 'boolean', description: 'No effect on this computer: the draft is what is exported.' } },
      ['sopId', 'format'],
    ),
    annotations: READ_ONLY,
    write: false,
    call: (backend, args) => backend.sopExport(args),
  },
  {
    name: 'sop_import',
    title: 'Import a guide',
    description:
      "Imports a guide file (sop.json): give its contents as json or its full path on this computer as path, not both. A file exported from a guide on this computer becomes that guide's new revision; any other becomes a new guide. Only the guide's own images on this computer are kept. Returns sopId, existing, revision, title, steps, droppedImages, dir and note.",
    inputSchema: input_schema({
      json: { type: ['string', 'object'], description: "The guide file's contents." },
      path: { type: 'string', description: 'Absolute path of a .json guide file.' },
    }),
    annotations: WRITE,
    write: true,
    call: (backend, args) => backend.sopImport(args),
  },
  {
    name: 'sop_publish',
    title: 'Publish a guide',
    description: `Publishes the guide on Vantorix as its next numbered version. ${FIRST_UPLOAD} Returns sopId, cloudSopId, version, uploadedFirst, url, access, shareUrl and note.`,
    inputSchema: input_schema({ sopId: SOP_ID, changeNote: { type: 'string', maxLength: 500, description: 'What changed in this version.' }, expectedRevision: GUIDE_REVISION }, ['sopId']),
    annotations: WRITE,
    write: true,
    call: (backend, args) => backend.sopPublish(args),
  },
  {
    name: 'sop_share',
    title: 'Share or unshare a guide',
    description: `Turns the guide's link on (access link) or off (private), with embedding and downloads. ${FIRST_UPLOAD} Returns sopId, cloudSopId, access, shareUrl, allowEmbed, allowDownload, publishedVersion, uploadedFirst, and a note or warning.`,
    inputSchema: input_schema(
      { sopId: SOP_ID, access: { type: 'string', enum: ['private', 'link'] }, allowEmbed: { type: 'boolean' }, allowDownload: { type: 'boolean' } },
      ['sopId', 'access'],
    ),
    annotations: SENDS,
    write: true,
    call: (backend, args) => backend.sopShare(args),
  },
  {
    name: 'sop_upload',
    title: 'Upload a guide to Vantorix',
    description: `Uploads the guide to the signed-in account as a private draft; replace: true overwrites a copy changed on Vantorix since the last upload. ${FIRST_UPLOAD} Returns sopId, uploaded, cloudSopId, url and note.`,
    inputSchema: input_schema({ sopId: SOP_ID, replace: { type: 'boolean' } }, ['sopId']),
    annotations: SENDS,
    write: true,
    call: (backend, args) => backend.sopUpload(args),
  },
];
