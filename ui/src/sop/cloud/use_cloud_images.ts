import { useCallback, useEffect, useRef, useState } from 'react';
import { image_type } from '../../common/guide/export/image_type';

/** Gets the bytes of one storage address of the guide through the core, which checks it belongs to the guide. */
export type CloudImageFetch = (url: string) => Promise<Uint8Array<ArrayBuffer>>;

export interface CloudImages {
  /** The address to show an asset from (a blob of this page), null until its bytes arrived. */
  readonly address: (assetId: string) => string | null;
  /** The asset's bytes, typed from their first bytes. */
  readonly load: (assetId: string) => Promise<Blob>;
}

const NO_IMAGE = 'That image is not part of this guide';

function typed_blob(bytes: Uint8Array<ArrayBuffer>): Blob {
  const type = image_type(bytes);
  return type === null ? new Blob([bytes]) : new Blob([bytes], { type: type.mime });
}

/**
 * The guide's images while the page is shown: each storage address fetched once through the
 * core and shown from a blob of this page; the blobs go with the page.
 */
export function useCloudImages(urls: Readonly<Record<string, string>>, fetchImage: CloudImageFetch): CloudImages {
  const blobs = useRef(new Map<string, Promise<Blob>>());
  const [shown, setShown] = useState<ReadonlyMap<string, string>>(new Map());
  const urlsRef = useRef(urls);
  urlsRef.current = urls;

  const load = useCallback(
    (assetId: string): Promise<Blob> => {
      const url = urlsRef.current[assetId];
      if (url === undefined) return Promise.reject(new Error(NO_IMAGE));
      let blob = blobs.current.get(url);
      if (blob === undefined) {
        blob = fetchImage(url).then(typed_blob);
        // A failed fetch is asked again next time rather than remembered.
        blob.catch(() => blobs.current.delete(url));
        blobs.current.set(url, blob);
      }
      return blob;
    },
    [fetchImage],
  );

  useEffect(() => {
    let live = true;
    for (const [assetId, url] of Object.entries(urls)) {
      if (shown.has(url)) continue;
      load(assetId).then(
        (blob) => live && setShown((known) => (known.has(url) ? known : new Map(known).set(url, URL.createObjectURL(blob)))),
        () => undefined,
      );
    }
    return () => {
      live = false;
    };
  }, [urls, load, shown]);

  const shownRef = useRef(shown);
  shownRef.current = shown;
  useEffect(() => () => shownRef.current.forEach((address) => URL.revokeObjectURL(address)), []);

  const address = useCallback((assetId: string) => {
    const url = urls[assetId];
    return url === undefined ? null : (shown.get(url) ?? null);
  }, [urls, shown]);
  return { address, load };
}
