import { realtime_support } from '../pipeline/realtime_record';

/** Whether GIFs can be made here: from a real-time recording of the edit, else from its frames drawn one by one. */
export type GifSupport = { readonly supported: true; readonly recorded: boolean } | { readonly supported: false; readonly reason: string };

export function gif_support(scope: typeof globalThis = globalThis): GifSupport {
  const realtime = realtime_support(scope);
  if (realtime.supported) return { supported: true, recorded: true };
  // A web view that cannot record the edit (WebKit's recorder loses video) still draws its frames.
  if (typeof scope.document === 'undefined' || typeof scope.ImageData !== 'function') return { supported: false, reason: realtime.reason };
  return { supported: true, recorded: false };
}
