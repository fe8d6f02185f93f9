import { guide_asset_ids } from '../guide_assets';
import type { GuideDocument } from '../guide_types';
import { write_guide_envelope, type ExportFacts } from './guide_envelope';
import { type BundleEntry, text_bytes, zip_bundle } from './guide_zip';
import { asset_paths, type ImageLoader, type LoadedImage, load_export_images } from './export_images';
import { export_base_name, guide_image_list } from './export_names';
import { confluence_page } from './confluence_page';
import { partner_export_file, partner_export_record, type PartnerExportInputs } from '../partner_export';
import { GUIDE_STYLE, guide_html, guide_markdown, type PageAssets } from './render_guide';
import { SITE_SCRIPT, SITE_STYLE_EXTRA } from './site_script';
import { word_document_entries } from './word_document';

export type ExportFormat = 'markdown' | 'html-site' | 'html-single' | 'docx' | 'confluence' | 'kivvel' | 'json';

/** What the partner record needs besides the guide: where the guide and its images live, if anywhere. */
export interface ExportOptions {
  readonly partner?: Pick<PartnerExportInputs, 'guideUrl' | 'imageUrl' | 'videoUrl' | 'defaultCategory'>;
}

/** An export as a file to save: its name, its type and its bytes. */
export interface ExportFile {
  readonly fileName: string;
  readonly type: string;
  readonly bytes: Uint8Array<ArrayBuffer>;
}

const ZIP_TYPE = 'application/zip';
const HTML_TYPE = 'text/html;charset=utf-8';
const WORD_TYPE = 'application/vnd.openxmlformats-officedocument.wordprocessingml.document';
const CONFLUENCE_TYPE = 'application/xml;charset=utf-8';

/** The bytes in base64, for data addresses of inline images. */
export function base64(bytes: Uint8Array): string {
  let binary = '';
  const chunk = 0x8000;
  for (let at = 0; at < bytes.length; at += chunk) binary += String.fromCharCode(...bytes.subarray(at, at + chunk));
  return btoa(binary);
}

const by_key = (images: readonly LoadedImage[], address: (image: LoadedImage) => string) => {
  const map = new Map(images.map((image) => [image.key, address(image)]));
  return (key: string) => map.get(key) ?? null;
};

async function markdown_bundle(document: GuideDocument, facts: ExportFacts, loader: ImageLoader, base: string): Promise<ExportFile> {
  const folder = `${base}/`;
  const list = guide_image_list(document, false);
  const images = await load_export_images(list, loader, `${folder}images/`);
  const readme = guide_markdown(document, list, by_key(images, (image) => image.path.slice(folder.length)));
  const envelope = write_guide_envelope(document, facts, { assets: asset_paths(images, folder), blockImages: {} });
  const entries: BundleEntry[] = [
    { path: `${folder}README.md`, bytes: text_bytes(readme), kind: 'text' },
    ...images.map((image) => ({ path: image.path, bytes: image.bytes, kind: 'image' as const })),
    { path: `${folder}sop.json`, bytes: text_bytes(envelope), kind: 'text' },
  ];
  return { fileName: `${base}.zip`, type: ZIP_TYPE, bytes: zip_bundle(entries, facts.now) };
}

/** The guide as one page with every image inline, as the single-page, print and clipboard forms draw it. */
export async function inline_page(document: GuideDocument, loader: ImageLoader, withLogo: boolean, assets: PageAssets = {}): Promise<string> {
  const list = guide_image_list(document, withLogo);
  const images = await load_export_images(list, loader, '');
  return guide_html(document, list, by_key(images, (image) => `data:${image.type.mime};base64,${base64(image.bytes)}`), assets);
}

async function single_page(document: GuideDocument, loader: ImageLoader, base: string): Promise<ExportFile> {
  const page = await inline_page(document, loader, true);
  return { fileName: `${base}.html`, type: HTML_TYPE, bytes: text_bytes(page) as Uint8Array<ArrayBuffer> };
}

async function site_bundle(document: GuideDocument, facts: ExportFacts, loader: ImageLoader, base: string): Promise<ExportFile> {
  const folder = `${base}/`;
  const list = guide_image_list(document, true);
  const images = await load_export_images(list, loader, `${folder}assets/images/`);
  const page = guide_html(document, list, by_key(images, (image) => image.path.slice(folder.length)), { stylesheet: 'assets/sop.css', script: 'assets/sop.js' });
  const envelope = write_guide_envelope(document, facts, { assets: asset_paths(images, folder), blockImages: {} });
  const entries: BundleEntry[] = [
    { path: `${folder}index.html`, bytes: text_bytes(page), kind: 'text' },
    { path: `${folder}assets/sop.css`, bytes: text_bytes(GUIDE_STYLE + SITE_STYLE_EXTRA), kind: 'text' },
    { path: `${folder}assets/sop.js`, bytes: text_bytes(SITE_SCRIPT), kind: 'text' },
    ...images.map((image) => ({ path: image.path, bytes: image.bytes, kind: 'image' as const })),
    { path: `${folder}sop.json`, bytes: text_bytes(envelope), kind: 'text' },
  ];
  return { fileName: `${base}-site.zip`, type: ZIP_TYPE, bytes: zip_bundle(entries, facts.now) };
}

async function word_file(document: GuideDocument, facts: ExportFacts, loader: ImageLoader, base: string): Promise<ExportFile> {
  const images = await load_export_images(guide_image_list(document, true), loader, '');
  return { fileName: `${base}.docx`, type: WORD_TYPE, bytes: zip_bundle(word_document_entries(document, images), facts.now) };
}

function confluence_file(document: GuideDocument, base: string): ExportFile {
  const page = confluence_page(document, guide_image_list(document, false));
  return { fileName: `${base}.confluence.xml`, type: CONFLUENCE_TYPE, bytes: text_bytes(page) as Uint8Array<ArrayBuffer> };
}

function partner_file(document: GuideDocument, facts: ExportFacts, options: ExportOptions, base: string): ExportFile {
  const partner = options.partner ?? { guideUrl: '', imageUrl: () => null };
  const record = partner_export_record(document, { ...partner, uid: facts.uid, revision: facts.revision, changeNote: facts.changeNote ?? '', now: facts.now });
  const file = partner_export_file(base, record);
  return { fileName: file.name, type: 'application/json', bytes: text_bytes(file.text) as Uint8Array<ArrayBuffer> };
}

async function json_bundle(document: GuideDocument, facts: ExportFacts, loader: ImageLoader, base: string): Promise<ExportFile> {
  const folder = `${base}/`;
  const list = guide_asset_ids(document).map((assetId, i) => ({ key: assetId, role: 'figure' as const, assetId, name: `asset-${String(i + 1).padStart(3, '0')}`, alt: '' }));
  const images = await load_export_images(list, loader, `${folder}assets/`);
  const envelope = write_guide_envelope(document, facts, { assets: asset_paths(images, folder), blockImages: {} });
  const entries: BundleEntry[] = [
    { path: `${folder}sop.json`, bytes: text_bytes(envelope), kind: 'text' },
    ...images.map((image) => ({ path: image.path, bytes: image.bytes, kind: 'image' as const })),
  ];
  return { fileName: `${base}-vantorix.zip`, type: ZIP_TYPE, bytes: zip_bundle(entries, facts.now) };
}

/** The guide exported as a file: a bundle that reads back with `read_guide_file`, or one page. */
export function export_guide(format: ExportFormat, document: GuideDocument, facts: ExportFacts, loader: ImageLoader, options: ExportOptions = {}): Promise<ExportFile> {
  const base = export_base_name(document.title, facts.publishedVersion);
  switch (format) {
    case 'markdown':
      return markdown_bundle(document, facts, loader, base);
    case 'html-site':
      return site_bundle(document, facts, loader, base);
    case 'html-single':
      return single_page(document, loader, base);
    case 'docx':
      return word_file(document, facts, loader, base);
    case 'confluence':
      return Promise.resolve(confluence_file(document, base));
    case 'kivvel':
      return Promise.resolve(partner_file(document, facts, options, base));
    case 'json':
      return json_bundle(document, facts, loader, base);
  }
}
