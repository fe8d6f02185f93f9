import { useEffect, useState } from 'react';
import { get_cutout_renderer } from '../../render/camera_cutout';
import type { CutoutRenderer } from '../../render/render_types';

/** The preview's cut-out: idle while no layout asks for one, then loading, ready or unavailable. */
export type CutoutStatus = 'idle' | 'loading' | 'ready' | 'unavailable';

/** Loads the page's cut-out renderer once `needed`; a later need after a failure tries again. */
export function useCutoutRenderer(needed: boolean): { readonly status: CutoutStatus; readonly renderer: CutoutRenderer | null } {
  const [loaded, setLoaded] = useState<{ readonly status: 'ready' | 'unavailable'; readonly renderer: CutoutRenderer | null } | null>(null);
  useEffect(() => {
    if (!needed || loaded?.status === 'ready') return;
    let live = true;
    setLoaded(null);
    void get_cutout_renderer().then((renderer) => {
      if (live) setLoaded(renderer === null ? { status: 'unavailable', renderer: null } : { status: 'ready', renderer });
    });
    return () => {
      live = false;
    };
    // A renderer once loaded stays; only a new need starts another attempt.
  }, [needed]);
  if (!needed) return { status: 'idle', renderer: null };
  return loaded ?? { status: 'loading', renderer: null };
}
