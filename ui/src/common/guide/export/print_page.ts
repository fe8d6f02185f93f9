import type { GuideDocument } from '../guide_types';
import { inline_page } from './export_guide';
import type { ImageLoader } from './export_images';
import { export_base_name } from './export_names';

/** A print of the guide: the page to print and the title the printed file is named after. */
export interface PrintJob {
  readonly title: string;
  readonly html: string;
}

// Steps never break across pages; the compact print keeps screenshots small enough for two or three steps a page.
const PRINT_STYLE =
  '@page{margin:16mm}@media print{body{margin:0;max-width:none}li.step,figure{break-inside:avoid}img{box-shadow:none}}';
const COMPACT_STYLE = 'body{font-size:13px}li.step{margin:0 0 14px}img{max-height:80mm;width:auto}h1{font-size:22px}';

/** The print rendering of the guide with its images inline; `compact` for fewer pages. */
export async function print_guide(document: GuideDocument, publishedVersion: number | null, loader: ImageLoader, compact: boolean): Promise<PrintJob> {
  const html = await inline_page(document, loader, true, { extraStyle: PRINT_STYLE + (compact ? COMPACT_STYLE : '') });
  return { title: export_base_name(document.title, publishedVersion), html };
}
