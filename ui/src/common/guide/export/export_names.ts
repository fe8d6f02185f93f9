import { file_name_slug, two_digits } from '../../docs/export_helpers';
import { guide_step_numbers } from '../guide_numbering';
import type { GuideDocument } from '../guide_types';
import { inline_markup_plain_text } from '../inline_markup';

/** The file name stem of an export: the title's slug, then "-v{n}" or "-draft". */
export function export_base_name(title: string, publishedVersion: number | null): string {
  return `${file_name_slug(title)}${publishedVersion === null ? '-draft' : `-v${publishedVersion}`}`;
}

export type ImageRole = 'step' | 'figure' | 'logo';

/** One image an export writes: the block it belongs to, its asset, its file stem and its text. */
export interface ExportImage {
  readonly key: string;
  readonly role: ImageRole;
  readonly assetId: string;
  readonly name: string;
  readonly alt: string;
}

/** The images of an export in block order, with the logo last when asked for and branded. */
export function guide_image_list(document: GuideDocument, withLogo: boolean): ExportImage[] {
  const numbers = guide_step_numbers(document);
  const list: ExportImage[] = [];
  let steps = 0;
  let figures = 0;
  for (const block of document.blocks) {
    if (block.kind === 'step') {
      steps += 1;
      if (block.image === undefined || block.imageHidden === true) continue;
      const n = numbers.get(block.id) ?? steps;
      const text = inline_markup_plain_text(block.text).trim();
      list.push({
        key: block.id,
        role: 'step',
        assetId: block.image.renderedAssetId ?? block.image.assetId,
        name: `step-${two_digits(steps)}`,
        alt: block.image.alt ?? (text === '' ? `Step ${n}` : `Step ${n}: ${text}`),
      });
    } else if (block.kind === 'image') {
      figures += 1;
      const caption = inline_markup_plain_text(block.caption ?? '').trim();
      list.push({
        key: block.id,
        role: 'figure',
        assetId: block.image.renderedAssetId ?? block.image.assetId,
        name: `figure-${two_digits(figures)}`,
        alt: block.image.alt ?? (caption === '' ? `Figure ${figures}` : caption),
      });
    }
  }
  const logo = document.branding?.logoAssetId;
  if (withLogo && logo !== undefined) list.push({ key: 'logo', role: 'logo', assetId: logo, name: 'logo', alt: 'Logo' });
  return list;
}
