import { useMemo } from 'react';
import { guide_image_list } from '../../common/guide/export/export_names';
import { guide_html } from '../../common/guide/export/render_guide';
import type { GuideDocument } from '../../common/guide/guide_types';

export interface GuideViewProps {
  readonly document: GuideDocument;
  readonly imageAddress: (assetId: string) => string | null;
  readonly title: string;
  /** Drawn smaller, as a version inside the history panel. */
  readonly scale?: number;
  readonly className?: string;
}

/** The guide read-only, as viewers see it: the page the exports write, in a frame of its own. */
export function GuideView({ document, imageAddress, title, scale = 1, className }: GuideViewProps) {
  const page = useMemo(() => {
    const list = guide_image_list(document, true);
    const addresses = new Map(list.map((image) => [image.key, imageAddress(image.assetId)]));
    return guide_html(document, list, (key) => addresses.get(key) ?? null);
  }, [document, imageAddress]);
  return (
    <div className={className} style={{ overflow: 'hidden' }}>
      <iframe
        title={title}
        srcDoc={page}
        sandbox="allow-same-origin"
        className="block border-0 bg-white"
        style={{ width: `${100 / scale}%`, height: `${100 / scale}%`, transform: `scale(${scale})`, transformOrigin: '0 0' }}
      />
    </div>
  );
}
