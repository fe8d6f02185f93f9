import type { GuideDocument } from '../guide_types';
import { type ExportFacts, write_guide_envelope } from './guide_envelope';
import { export_base_name, guide_image_list } from './export_names';
import { guide_html, guide_markdown } from './render_guide';
import { partner_export_file, partner_export_record, type PartnerExportInputs } from '../partner_export';

export type TextExportFormat = 'markdown' | 'html-single' | 'kivvel' | 'json';

/** An export as text whose images are addresses; `expiring` when those addresses stop working. */
export interface TextExport {
  readonly fileName: string;
  readonly type: string;
  readonly text: string;
  readonly expiring: boolean;
}

/** Where an asset can be fetched from, and whether that is the public address of a guide shared by link. */
export interface ImageAddresses {
  readonly address: (assetId: string) => string | null;
  readonly public: boolean;
}

/** The text-only exports: Markdown, one HTML page, the partner record or the envelope alone, with images by address. */
export function export_guide_text(
  format: TextExportFormat,
  document: GuideDocument,
  facts: ExportFacts,
  addresses: ImageAddresses,
  partner: Pick<PartnerExportInputs, 'guideUrl' | 'videoUrl' | 'defaultCategory'> = { guideUrl: '' },
): TextExport {
  const base = export_base_name(document.title, facts.publishedVersion);
  const list = guide_image_list(document, format === 'html-single');
  const keys = new Map(list.map((image) => [image.key, addresses.address(image.assetId)]));
  const source = (key: string) => keys.get(key) ?? null;
  const expiring = !addresses.public;
  switch (format) {
    case 'markdown':
      return { fileName: `${base}.md`, type: 'text/markdown;charset=utf-8', text: guide_markdown(document, list, source), expiring };
    case 'html-single':
      return { fileName: `${base}.html`, type: 'text/html;charset=utf-8', text: guide_html(document, list, source), expiring };
    case 'kivvel': {
      const record = partner_export_record(document, { ...partner, imageUrl: addresses.address, uid: facts.uid, revision: facts.revision, changeNote: facts.changeNote ?? '', now: facts.now });
      const file = partner_export_file(base, record);
      return { fileName: file.name, type: 'application/json', text: file.text, expiring };
    }
    case 'json':
      return { fileName: `${base}.sop.json`, type: 'application/json', text: write_guide_envelope(document, facts, { assets: {}, blockImages: {} }), expiring };
  }
}
