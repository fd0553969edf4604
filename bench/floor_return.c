/* SPDX-License-Identifier: MIT */
/* The start-up floor: a static C program that only returns 0. */
int main(void) { return 0; }
