import { useEffect } from 'react';

/** Clears the page's background, so a transparent window shows what lies below it. */
export function useTransparentPage(): void {
  useEffect(() => {
    const { documentElement, body } = document;
    const before = [documentElement.style.background, body.style.background];
    documentElement.style.background = 'transparent';
    body.style.background = 'transparent';
    return () => {
      documentElement.style.background = before[0] ?? '';
      body.style.background = before[1] ?? '';
    };
  }, []);
}
