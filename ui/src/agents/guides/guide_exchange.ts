import { sop_agent_view } from '../../common/guide/agent_view';
import { export_guide, type ExportFormat } from '../../common/guide/export/export_guide';
import { export_base_name } from '../../common/guide/export/export_names';
import type { ExportFacts } from '../../common/guide/export/guide_envelope';
import { read_guide_envelope } from '../../common/guide/export/guide_envelope';
import { export_guide_text, type TextExportFormat } from '../../common/guide/export/text_exports';
import { guide_asset_ids } from '../../common/guide/guide_assets';
import type { GuideDocument } from '../../common/guide/guide_types';
import { partner_export_file, partner_export_record } from '../../common/guide/partner_export';
import { drop_images_outside } from '../../common/guide/drop_images';
import { fields, text } from '../../common/record_values';
import { new_draft, open_guide, save_guide } from './guide_access';
import { required_text } from './guide_arguments';
import { guide_link, guide_store, type GuideToolServices } from './guide_services';

export const EXPORT_FORMATS = ['markdown', 'html', 'kivvel', 'json', 'markdown-zip', 'html-site', 'json-zip', 'docx'] as const;
type AgentExportFormat = (typeof EXPORT_FORMATS)[number];

const FILE_FORMATS: Readonly<Partial<Record<AgentExportFormat, ExportFormat>>> = { 'markdown-zip': 'markdown', 'html-site': 'html-site', 'json-zip': 'json', docx: 'docx' };
const TEXT_FORMATS: Readonly<Partial<Record<AgentExportFormat, TextExportFormat>>> = { markdown: 'markdown', html: 'html-single', json: 'json' };
const EXPORT_NOTE = 'Exports the guide as saved on this computer (the draft), with only the shown (blurred) images; originals are never in an export.';
const MAX_IMPORT_CHARS = 1_800_000;

/**
 * An export's file name as this computer keeps it: letters, digits, spaces, ".", "_" and "-"
 * (other runs become "-"), no leading "." or "-", at most 100 characters, else "guide.{extension}".
 */
export function export_file_name(name: string, format: AgentExportFormat): string {
  const kept = name
    .replace(/[^\p{L}\p{N} ._-]+/gu, '-')
    .replace(/^[.-]+/, '')
    .slice(0, 100);
  if (kept !== '') return kept;
  return `guide.${format === 'markdown' ? 'md' : format === 'docx' ? 'docx' : FILE_FORMATS[format] === undefined ? 'json' : 'zip'}`;
}

/** The guide's `uid` in exports: its link's, else its id without dashes. */
function export_uid(id: string, link: { readonly uid: string } | null): string {
  return link !== null && link.uid !== '' ? link.uid : id.replaceAll('-', '');
}

/** `sop_export`: the guide as saved here, in one of the eight formats, written to its exports folder. */
export async function export_guide_tool(services: GuideToolServices, args: Readonly<Record<string, unknown>>): Promise<unknown> {
  const host = guide_store(services.guides);
  const id = required_text(args, 'sopId');
  const format = args.format as AgentExportFormat;
  if (!EXPORT_FORMATS.includes(format)) throw new Error(`format must be one of ${EXPORT_FORMATS.join(', ')}.`);
  const guide = await open_guide(host, id, services.locale);
  const link = await guide_link(host, id);
  const facts: ExportFacts = { uid: export_uid(id, link), revision: guide.revision, publishedVersion: null, now: new Date() };
  const view = sop_agent_view(guide.document);
  const fileFormat = FILE_FORMATS[format];
  if (fileFormat !== undefined) {
    const file = await export_guide(fileFormat, view, facts, async (assetId) => {
      try {
        return new Blob([(await host.readAsset(id, assetId)) as Uint8Array<ArrayBuffer>], { type: 'image/png' });
      } catch {
        // An image that cannot be read is left out of the file, as a missing one.
        return null;
      }
    });
    const path = await host.writeExportFile(id, export_file_name(file.fileName, format), file.bytes);
    return { sopId: id, format, path, bytes: file.bytes.length, note: `The file holds its images. ${EXPORT_NOTE}` };
  }
  const address = (assetId: string) => `../assets/${assetId}.png`;
  const exported =
    format === 'kivvel'
      ? partner_export_file(export_base_name(view.title, null), partner_export_record(view, { uid: facts.uid, revision: facts.revision, guideUrl: link?.url ?? '', imageUrl: address, changeNote: '', now: facts.now }))
      : (() => {
          const text_export = export_guide_text(TEXT_FORMATS[format] as TextExportFormat, view, facts, { address, public: false });
          return { name: text_export.fileName, text: text_export.text };
        })();
  const path = await host.writeExport(id, export_file_name(exported.name, format), exported.text);
  return {
    sopId: id,
    format,
    path,
    bytes: new TextEncoder().encode(exported.text).length,
    imagesDir: guide.assetsDir,
    note: `Images are referenced as ../assets/<id>.png next to the export. ${EXPORT_NOTE}`,
  };
}

/** The guide file's contents from `json` or from the file at `path`, exactly one of them. */
async function import_text(services: GuideToolServices, args: Readonly<Record<string, unknown>>): Promise<unknown> {
  const json = typeof args.json === 'string' ? (args.json.trim() === '' ? undefined : args.json) : fields(args.json) ?? undefined;
  const path = text(args.path)?.trim() || undefined;
  if ((json === undefined) === (path === undefined)) {
    throw new Error('Give either json (the sop.json contents) or path (a .json guide file on this computer), not both.');
  }
  const contents = json ?? (await guide_store(services.guides).readImportFile(path as string));
  const size = typeof contents === 'string' ? contents.length : (JSON.stringify(contents) ?? '').length;
  if (size > MAX_IMPORT_CHARS) throw new Error('This file is too large to import.');
  return contents;
}

/** The local guide whose uid the file carries: its link's uid, else its id without dashes. */
async function guide_of_uid(services: GuideToolServices, uid: string): Promise<string | null> {
  const host = guide_store(services.guides);
  for (const summary of await host.list()) {
    const id = text(fields(summary)?.id);
    if (id === null) continue;
    if (export_uid(id, await guide_link(host, id)) === uid) return id;
  }
  return null;
}

function step_count(document: GuideDocument): number {
  return document.blocks.filter((block) => block.kind === 'step').length;
}

/**
 * `sop_import`: a guide file as a new revision of the guide it was exported from, keeping only
 * that guide's own images; any other file becomes a new guide without images.
 */
export async function import_guide_tool(services: GuideToolServices, args: Readonly<Record<string, unknown>>): Promise<unknown> {
  const host = guide_store(services.guides);
  const envelope = read_guide_envelope(await import_text(services, args));
  if (envelope === null) throw new Error('This file is not a Vantorix guide (sop.json).');
  const existingId = envelope.uid === undefined ? null : await guide_of_uid(services, envelope.uid);
  let saved: { readonly id: string; readonly dir: string; readonly revision: number; readonly document: GuideDocument; readonly dropped: number };
  if (existingId !== null) {
    const guide = await open_guide(host, existingId, services.locale);
    const { document, dropped } = drop_images_outside(envelope.document, new Set(guide_asset_ids(guide.document, true)));
    const revision = await save_guide(host, existingId, document, guide.revision, 'Imported a guide file');
    saved = { id: existingId, dir: guide.dir, revision, document, dropped };
  } else {
    const { document: without, dropped } = drop_images_outside(envelope.document, new Set());
    const document: GuideDocument = { ...without, source: { kind: 'import' } };
    const draft = await new_draft(host);
    const revision = await save_guide(host, draft.id, document, 0, 'Imported a guide file');
    saved = { id: draft.id, dir: draft.dir, revision, document, dropped };
  }
  return {
    sopId: saved.id,
    existing: existingId !== null,
    revision: saved.revision,
    title: saved.document.title,
    steps: step_count(saved.document),
    droppedImages: saved.dropped,
    dir: saved.dir,
    ...(saved.dropped > 0
      ? { note: `${saved.dropped} ${saved.dropped === 1 ? 'image was' : 'images were'} left out: images can only come from this computer's copy of the guide.` }
      : {}),
  };
}
