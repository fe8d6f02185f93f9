import type { GuideDocument } from '../guide_types';
import { inline_page } from './export_guide';
import type { ImageLoader } from './export_images';
import { guide_markdown } from './render_guide';

/** The guide for pasting: rich HTML with its images inline, and Markdown for places that take only text. */
export interface ClipboardGuide {
  readonly html: string;
  readonly text: string;
}

export async function clipboard_guide(document: GuideDocument, loader: ImageLoader): Promise<ClipboardGuide> {
  // Pasted text has nowhere to find images, so its Markdown names none.
  return { html: await inline_page(document, loader, false), text: guide_markdown(document, [], () => null) };
}
