import { Music } from 'lucide-react';
import type { MediaItem } from './media_item';

/** A card's picture: an audio mark, a clip's frame at 0.1 s, else the preview image or the file itself. */
export function MediaPreview({ item }: { readonly item: MediaItem }) {
  if (item.kind === 'audio') {
    return (
      <div className="flex size-full items-center justify-center text-fg-subtle">
        <Music className="size-8" aria-hidden />
      </div>
    );
  }
  if (item.kind === 'video' && item.url !== null) {
    return <video src={`${item.url}#t=0.1`} preload="metadata" muted playsInline className="size-full object-cover" aria-hidden />;
  }
  const picture = item.previewUrl ?? item.url;
  return picture === null ? null : <img src={picture} alt="" referrerPolicy="no-referrer" loading="lazy" className="size-full object-cover" />;
}
