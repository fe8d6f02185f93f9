import { guide_step_numbers } from '../guide_numbering';
import type { GuideDocument } from '../guide_types';
import { inline_markup_plain_text } from '../inline_markup';
import type { LoadedImage } from './export_images';
import { text_bytes, type BundleEntry } from './guide_zip';
import { image_size } from './image_type';
import { escape_html } from './render_guide';

const EMU_PER_PIXEL = 9525;
// Six inches of a page at 96 pixels per inch.
const MAX_WIDTH_PX = 576;
const XML_HEAD = '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n';
const W = 'http://schemas.openxmlformats.org/wordprocessingml/2006/main';
const R = 'http://schemas.openxmlformats.org/officeDocument/2006/relationships';
const WP = 'http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing';
const A = 'http://schemas.openxmlformats.org/drawingml/2006/main';
const PIC = 'http://schemas.openxmlformats.org/drawingml/2006/picture';
const IMAGE_REL = 'http://schemas.openxmlformats.org/officeDocument/2006/relationships/image';

const xml = escape_html;

function paragraph(text: string, style?: string): string {
  const properties = style === undefined ? '' : `<w:pPr><w:pStyle w:val="${style}"/></w:pPr>`;
  return `<w:p>${properties}<w:r><w:t xml:space="preserve">${xml(text)}</w:t></w:r></w:p>`;
}

function drawing(relationship: string, index: number, image: LoadedImage): string {
  const size = image.size ?? image_size(image.bytes) ?? { width: MAX_WIDTH_PX, height: Math.round((MAX_WIDTH_PX * 9) / 16) };
  const scale = Math.min(1, MAX_WIDTH_PX / size.width);
  const cx = Math.round(size.width * scale * EMU_PER_PIXEL);
  const cy = Math.round(size.height * scale * EMU_PER_PIXEL);
  return (
    `<w:p><w:r><w:drawing><wp:inline><wp:extent cx="${cx}" cy="${cy}"/><wp:docPr id="${index}" name="${xml(image.name)}" descr="${xml(image.alt)}"/>` +
    `<a:graphic><a:graphicData uri="${PIC}"><pic:pic><pic:nvPicPr><pic:cNvPr id="${index}" name="${xml(image.name)}"/><pic:cNvPicPr/></pic:nvPicPr>` +
    `<pic:blipFill><a:blip r:embed="${relationship}"/><a:stretch><a:fillRect/></a:stretch></pic:blipFill>` +
    `<pic:spPr><a:xfrm><a:off x="0" y="0"/><a:ext cx="${cx}" cy="${cy}"/></a:xfrm><a:prstGeom prst="rect"><a:avLst/></a:prstGeom></pic:spPr>` +
    `</pic:pic></a:graphicData></a:graphic></wp:inline></w:drawing></w:r></w:p>`
  );
}

/** The files of a Word document of the guide: its text in order and its images, WebP left out. */
export function word_document_entries(document: GuideDocument, images: readonly LoadedImage[]): BundleEntry[] {
  const numbers = guide_step_numbers(document);
  const usable = images.filter((image) => image.type.extension !== 'webp');
  const media = usable.map((image, i) => ({ image, id: `rImage${i + 1}`, file: `media/image${i + 1}.${image.type.extension}` }));
  const by_key = new Map(media.map((entry) => [entry.image.key, entry]));
  const picture = (key: string) => {
    const entry = by_key.get(key);
    return entry === undefined ? '' : drawing(entry.id, media.indexOf(entry) + 1, entry.image);
  };
  const body: string[] = [paragraph(inline_markup_plain_text(document.title), 'Title')];
  if (document.summary.trim() !== '') body.push(paragraph(document.summary.trim()));
  for (const block of document.blocks) {
    if (block.kind === 'step') {
      body.push(paragraph(`${numbers.get(block.id) ?? 0}. ${inline_markup_plain_text(block.text)}`, 'Heading2'));
      if (block.description !== undefined) body.push(paragraph(block.description));
      body.push(picture(block.id));
    } else if (block.kind === 'header') body.push(paragraph(inline_markup_plain_text(block.text), 'Heading1'));
    else if (block.kind === 'text' || block.kind === 'callout') body.push(paragraph(inline_markup_plain_text(block.text)));
    else if (block.kind === 'image') body.push(picture(block.id));
  }
  const main =
    `${XML_HEAD}<w:document xmlns:w="${W}" xmlns:r="${R}" xmlns:wp="${WP}" xmlns:a="${A}" xmlns:pic="${PIC}">` +
    `<w:body>${body.join('')}<w:sectPr><w:pgSz w:w="12240" w:h="15840"/><w:pgMar w:top="1440" w:right="1440" w:bottom="1440" w:left="1440"/></w:sectPr></w:body></w:document>`;
  const types =
    `${XML_HEAD}<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">` +
    '<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>' +
    '<Default Extension="xml" ContentType="application/xml"/><Default Extension="png" ContentType="image/png"/>' +
    '<Default Extension="jpg" ContentType="image/jpeg"/><Default Extension="gif" ContentType="image/gif"/>' +
    '<Override PartName="/word/document.xml" ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml"/></Types>';
  const rels =
    `${XML_HEAD}<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">` +
    '<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="word/document.xml"/></Relationships>';
  const documentRels =
    `${XML_HEAD}<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">` +
    media.map((entry) => `<Relationship Id="${entry.id}" Type="${IMAGE_REL}" Target="${entry.file}"/>`).join('') +
    '</Relationships>';
  return [
    { path: '[Content_Types].xml', bytes: text_bytes(types), kind: 'text' },
    { path: '_rels/.rels', bytes: text_bytes(rels), kind: 'text' },
    { path: 'word/document.xml', bytes: text_bytes(main), kind: 'text' },
    { path: 'word/_rels/document.xml.rels', bytes: text_bytes(documentRels), kind: 'text' },
    ...media.map((entry) => ({ path: `word/${entry.file}`, bytes: entry.image.bytes, kind: 'image' as const })),
  ];
}
