import { createContext, type ReactNode, useContext } from 'react';
import type { CapturePrefWriter } from '../common/capture_pref_writer';
import type { PlatformInfo } from './platform_info';
import type { WindowClient } from './window_client';

/** What the entry made for this window, provided to every view. Tests provide fakes the same way. */
export interface WindowServices extends WindowClient {
  readonly platform: PlatformInfo;
  readonly capturePrefs: CapturePrefWriter;
}

const WindowContext = createContext<WindowServices | null>(null);

export function WindowProvider({ services, children }: { readonly services: WindowServices; readonly children: ReactNode }) {
  return <WindowContext.Provider value={services}>{children}</WindowContext.Provider>;
}

export function useWindowServices(): WindowServices {
  const services = useContext(WindowContext);
  if (services === null) throw new Error('useWindowServices is used outside the WindowProvider');
  return services;
}
